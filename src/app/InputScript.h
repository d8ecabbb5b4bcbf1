#pragma once

#include <map>
#include <string>
#include <vector>

namespace zeplara {

// A scripted input for headless runs: lines of "<step> press|release left|right|up|power" and
// "<step> click <object path>". Blank lines and lines starting with '#' are skipped; those
// starting with "#@ " are header lines ("#@ seed 3") naming what a recorded run depends on.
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
    // The header lines' values by name: scene, seed, frames, difficulty, speed, upgrades.
    const std::map<std::string, std::string>& header() const { return header_; }
    // The header line a recording writes for `name`.
    static std::string headerLine(const std::string& name, const std::string& value) { return "#@ " + name + " " + value; }

private:
    std::vector<InputEvent> events_;
    std::map<std::string, std::string> header_;
};

}  // namespace zeplara
