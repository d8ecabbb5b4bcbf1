#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zeplara::bench {

// Starts a program with the environment of this one (SDL's audio driver set to dummy, its video
// driver left to choose) plus `extraEnvironment` ("NAME=value" entries, which win); its output
// goes to `stdoutFd`, or nowhere when that is -1, and its errors nowhere. -1 when it did not start.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
            int stdoutFd = -1);

// A virtual display of our own when there is none; stopped when this goes.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // Empty when there is no display and none could be made.
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

}  // namespace zeplara::bench
