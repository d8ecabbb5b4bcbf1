#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace zeplara::testing {

// Runs the game's program with `arguments` and returns what it printed on stdout.
inline std::string runBinary(const std::string& arguments) {
    const std::string command = std::string(ZEPLARA_BINARY) + " " + arguments + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// The prefix that runs a command in a window on a virtual display of its own. Parallel tests
// starting `xvfb-run -a` at once can pick the same free display number; starting each process's
// search at a number of its own keeps them apart.
inline std::string onVirtualDisplay(const std::string& screen = "1280x720x24") {
    return "xvfb-run -a -n " + std::to_string(200 + ::getpid() % 30000) + " -s '-screen 0 " + screen + "' ";
}

}  // namespace zeplara::testing
