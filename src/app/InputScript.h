#pragma once

#include <string>
#include <vector>

namespace zeplara {

// A scripted input for headless runs: lines of "<step> press|release left|right|up|power" and
// "<step> click <object path>". Blank lines and lines starting with '#' are skipped.
struct InputEvent {
    enum class Kind { Press, Release, Click } kind = Kind::Press;
    long long step = 0;
    std::string control;  // for press and release
    std::string path;     // for click
};

class InputScript final {
public:
    // Parses the text; false with a message naming the line number on the first bad line.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& file, std::string& error);
    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;
};

}  // namespace zeplara
