#pragma once

#include <map>
#include <cstddef>
#include <string>
#include <vector>

namespace zeplara {

// A scripted input for headless runs: lines of "<step> press|release left|right|up|power" (or
// escape, enter, down, tab, backspace), "<step> click <object path>", the halves of a held UI
// button "<step> down|up|up-click <object path>" (up-click: let go over it, which clicks it) and
// "<step> pause" (the game went to the background). Blank lines and lines starting with '#' are skipped; those
// starting with "#@ " are header lines ("#@ seed 3") naming what a recorded run depends on.
struct InputEvent {
    enum class Kind { Press, Release, Click, Down, Up, UpClick, Pause } kind = Kind::Press;
    long long step = 0;
    std::string control;  // for press and release
    std::string path;     // for click, down, up and up-click
};

class InputScript final {
public:
    // Far above any script a test or a player writes (Level_1's replay is a few KB), a guard
    // against a device or a damaged file read as a script.
    static constexpr std::size_t MAX_BYTES = 4u << 20;
    static constexpr std::size_t MAX_LINE_BYTES = 4096;

    // Reads the file at `file` if it is a script's shape: a regular file (never a device, a
    // pipe or a folder, which would read for ever or block), at most MAX_BYTES long, no line
    // longer than MAX_LINE_BYTES. False with `error` naming the file otherwise.
    static bool read(const std::string& file, std::string& text, std::string& error);
    // True with `error` set when `file` exists and is no regular file; looks without opening it.
    static bool isOtherThanAFile(const std::string& file, std::string& error);
    // The file's name as messages quote it: escaped and short.
    static std::string shownName(const std::string& file);

    // Parses the text; false with a message naming the line number on the first bad line.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& file, std::string& error);
    const std::vector<InputEvent>& events() const { return events_; }
    // The header lines' values by name: scene, seed, frames, difficulty, speed, upgrades.
    const std::map<std::string, std::string>& header() const { return header_; }
    // The event as a script line, without its step: "press left", "click PATH".
    static std::string eventText(const InputEvent& event);
    // The header line a recording writes for `name`.
    static std::string headerLine(const std::string& name, const std::string& value) { return "#@ " + name + " " + value; }

private:
    std::vector<InputEvent> events_;
    std::map<std::string, std::string> header_;
};

}  // namespace zeplara
