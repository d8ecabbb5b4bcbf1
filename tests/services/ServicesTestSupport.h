#pragma once

// Shared helpers of the services tests: a scratch folder, child processes that run the Python
// peers (HTTP collector, MongoDB wire server) and loopback ports.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace zeplara::test {

// A fresh folder under the system temp folder, removed with everything in it at the end.
using TempDir = testing::TempFolder;

// A child process with its stdout on a pipe; killed and reaped at the end.
class ChildProcess final {
public:
    // Starts `argv[0]` (a full path) with the arguments; no shell is involved.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line of the child's stdout, or nothing if none came in time or it ended.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Stops the child (SIGTERM, then SIGKILL) and waits for it.
    void stop();

private:
    int pid_ = -1;
    int stdoutFd_ = -1;
    std::string buffer_;
};

// A loopback TCP port that was free a moment ago (nothing listens on it).
int freeLoopbackPort();

// Waits until this process runs only its main thread, as fork() needs: a feedback worker let go
// by an earlier test may still be finishing, and a child forked while it holds a lock hangs.
bool waitUntilSingleThreaded(std::chrono::milliseconds timeout);

// A loopback port that accepts connections into its backlog but never answers.
class SilentServer final {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The folder holding this suite's helper scripts.
std::filesystem::path scriptFolder();

// True if `text` has the shape of `pattern`: '9' stands for any digit, 'x' for a lower-case hex
// digit, every other character for itself.
bool hasShape(const std::string& text, const std::string& pattern);

// All bytes of a file ("" if unreadable).
inline std::string readFile(const std::filesystem::path& file) { return testing::fileText(file); }

}  // namespace zeplara::test
