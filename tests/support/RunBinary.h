#pragma once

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

}  // namespace zeplara::testing
