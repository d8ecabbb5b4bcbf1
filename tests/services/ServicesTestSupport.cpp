/*
 * Starts child processes and reads their output, hands out loopback ports, waits for other threads
 * to end and matches text against simple shapes. A ChildProcess is spawned in its constructor,
 * read line by line through a buffer that outlives the single call, and stopped by stop(), which
 * the destructor also runs before it closes the pipe. The port helpers share one bind routine:
 * freeLoopbackPort closes the socket again and returns the number, while SilentServer keeps its
 * socket and listens on it.
 */
#include "services/ServicesTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zeplara::test {
namespace {

// `port` 0 asks the system for any free one; the socket's port is written back to it.
int boundLoopbackSocket(int& port) {
    // Close-on-exec keeps a spawned child from inheriting the socket and holding the port after
    // this process closes it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int pipeFds[2];
    // Both pipe ends are close-on-exec, but the dup2 below makes a copy without that flag, so the
    // child keeps its stdout and neither original end. If the pipe fails, started() is false and
    // readLine returns nothing.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    // The parent's write end is closed as well; while it stayed open, reading would never reach
    // end-of-file after the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    stdoutFd_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    stop();
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
}

// One read may bring several lines. With "a\nb\n" received, this call returns "a" and leaves "b\n"
// in buffer_; the next returns "b" without touching the pipe, even with a timeout of 0, since the
// buffer is searched before the deadline is checked.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || stdoutFd_ < 0) return std::nullopt;
        pollfd entry{stdoutFd_, POLLIN, 0};
        // A timeout and an interrupted poll both go round again, and the deadline check above
        // decides whether to give up.
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(stdoutFd_, chunk, sizeof chunk);
        // At end-of-file an unfinished last line stays in buffer_ and is not returned.
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

void ChildProcess::stop() {
    // Once the child is reaped pid_ is -1, so a second call does nothing; signalling the old
    // number could hit an unrelated process that has since received it.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // 100 checks 20 ms apart give the child about two seconds to end on SIGTERM before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool waitUntilSingleThreaded(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int threads = 0;
        // Linux lists one entry per thread of this process here, the calling one included.
        for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
        if (threads <= 1) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int freeLoopbackPort() {
    // Below the system's range for outgoing connections, which every client on the machine (this
    // suite's parallel tests among them) draws from: a port from there could be taken by some
    // connection before the test's server comes up on it. Down here only an explicit bind takes one.
    constexpr int FIRST = 20000, COUNT = 12000;
    static int next = static_cast<int>(::getpid() * 7919 % COUNT);
    for (int tries = 0; tries < COUNT; ++tries) {
        int port = FIRST + next;
        // Advanced before the bind is tried, so later calls go on to other ports until the range
        // of 20000 to 31999 wraps round.
        next = (next + 1) % COUNT;
        const int fd = boundLoopbackSocket(port);
        if (fd >= 0) {
            ::close(fd);
            return port;
        }
    }
    // With the whole range taken the system picks a port; the result stays 0 if even that fails.
    int port = 0;
    const int fd = boundLoopbackSocket(port);
    if (fd >= 0) ::close(fd);
    return port;
}

SilentServer::SilentServer() {
    fd_ = boundLoopbackSocket(port_);
    // Nothing calls accept: the kernel completes the handshakes by itself, so clients connect and
    // then wait for an answer.
    if (fd_ >= 0) ::listen(fd_, 64);
}

SilentServer::~SilentServer() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path scriptFolder() {
    return std::filesystem::path(ZEPLARA_SOURCE_DIR) / "tests" / "services";
}

bool hasShape(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        // The pattern "99-x" accepts "07-f" but neither "07-F" nor "7-f". A pattern cannot demand
        // a literal '9' or 'x'.
        if (pattern[i] == '9' ? !digit : pattern[i] == 'x' ? !(digit || (c >= 'a' && c <= 'f')) : c != pattern[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace zeplara::test
