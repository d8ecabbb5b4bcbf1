#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace zeplara::testing {

// Runs a shell command line and returns what it printed on stdout; `status` (if given) gets its
// wait status, -1 when it could not start.
inline std::string readCommand(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int ended = pclose(pipe);
    if (status) *status = ended;
    return output;
}

// Runs the game's program with `arguments` and returns what it printed on stdout.
inline std::string runBinary(const std::string& arguments) {
    return readCommand(std::string(ZEPLARA_BINARY) + " " + arguments + " 2>/dev/null");
}

// The prefix that runs a command in a window on a virtual display of its own; the line's status
// is the command's own. Parallel tests starting `xvfb-run -a` at once can pick the same free
// display number; starting each process's search at a number of its own keeps them apart.
inline std::string onVirtualDisplay(const std::string& screen = "1280x720x24") {
    return std::string(ZEPLARA_SOURCE_DIR) + "/tests/support/on-display.sh " + std::to_string(200 + ::getpid() % 30000) +
           " " + screen + " ";
}

}  // namespace zeplara::testing
