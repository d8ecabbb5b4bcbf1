/*
 * Turns a script file into events ordered by step and a map of header values. load() chains the
 * two halves: read() checks the file's kind, size and line lengths and yields its text, then
 * parse() interprets that text line by line. Failures come back as false with a message in
 * `error`. eventText() goes the other way and gives an event its script wording.
 */
#include "app/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/base/Text.h"

namespace zeplara {

// Replaces whatever was parsed before. A bad line empties both the events and the header again, so
// a caller never sees half a script.
bool InputScript::parse(const std::string& text, std::string& error) {
    events_.clear();
    header_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        // Tested before the plain '#' case below, which would otherwise skip header lines as
        // comments.
        if (line.compare(first, 3, "#@ ") == 0) {
            std::istringstream words(line.substr(first + 3));
            std::string name, value, more;
            words >> name >> value;
            std::getline(words, more);
            // A value may hold several words: "#@ scene Level 1" reads "Level" and then appends "
            // 1", giving "Level 1". A remainder of blanks alone, such as the '\r' of a Windows
            // line ending, is dropped.
            if (!more.empty() && more.find_first_not_of(" \t\r") != std::string::npos) value += more;
            while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
            if (name.empty() || value.empty()) {
                error = "input line " + std::to_string(number) + ": a header line needs a name and a value: '" +
                        printableText(line, 80) + "'";
                events_.clear();
                header_.clear();
                return false;
            }
            // A name given twice keeps its last value.
            header_[name] = value;
            continue;
        }
        if (line[first] == '#') continue;
        std::istringstream words(line);
        std::string stepText, verb, argument, extra;
        words >> stepText >> verb;
        // Takes the whole rest of the line, because an object path may contain spaces: "12 click
        // Menu/Play Button" gives "Menu/Play Button" once the blanks at both ends are trimmed.
        std::getline(words, argument);
        const size_t start = argument.find_first_not_of(" \t");
        argument = start == std::string::npos ? std::string() : argument.substr(start);
        while (!argument.empty() && (argument.back() == '\r' || argument.back() == ' ' || argument.back() == '\t')) {
            argument.pop_back();
        }
        // Always returns false, so a branch can report, clear and leave in one statement.
        const auto bad = [&](const std::string& why) {
            error = "input line " + std::to_string(number) + ": " + why + ": '" + printableText(line, 80) + "'";
            events_.clear();
            header_.clear();
            return false;
        };
        InputEvent event;
        // Digits only, which refuses a sign: "-5" fails here. Twelve digits at most keep the value
        // at 999999999999 or below, so std::stoll cannot throw for range.
        if (stepText.empty() || !std::all_of(stepText.begin(), stepText.end(), ::isdigit) || stepText.size() > 12) {
            return bad("expected a step number first");
        }
        event.step = std::stoll(stepText);
        // "up", "down" and "pause" are control names after press or release, but verbs of their
        // own in second place: "5 press up" is a key, "5 up PATH" a UI button.
        if (verb == "press" || verb == "release") {
            static const char* controls[] = {"left", "right", "up", "power", "escape", "enter", "down", "tab", "backspace", "pause"};
            if (std::find(std::begin(controls), std::end(controls), argument) == std::end(controls)) {
                return bad("expected left, right, up or power (or escape, enter, down, tab, backspace, pause)");
            }
            event.kind = verb == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            event.control = argument;
        } else if (verb == "click" || verb == "down" || verb == "up" || verb == "up-click") {
            if (argument.empty()) return bad(verb + " needs an object path");
            event.kind = verb == "click"  ? InputEvent::Kind::Click
                         : verb == "down" ? InputEvent::Kind::Down
                         : verb == "up"   ? InputEvent::Kind::Up
                                          : InputEvent::Kind::UpClick;
            event.path = argument;
        } else if (verb == "pause") {
            if (!argument.empty()) return bad("pause takes nothing after it");
            event.kind = InputEvent::Kind::Pause;
        } else {
            return bad("expected press, release, click, down, up, up-click or pause");
        }
        events_.push_back(event);
    }
    // Lines may come in any step order. The sort must be stable so that events of one step keep
    // their written order: a press and a release both at step 10 would otherwise be able to swap.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.step < b.step; });
    return true;
}

std::string InputScript::eventText(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Press: return "press " + event.control;
    case InputEvent::Kind::Release: return "release " + event.control;
    case InputEvent::Kind::Click: return "click " + event.path;
    case InputEvent::Kind::Down: return "down " + event.path;
    case InputEvent::Kind::Up: return "up " + event.path;
    case InputEvent::Kind::UpClick: return "up-click " + event.path;
    case InputEvent::Kind::Pause: return "pause";
    }
    // Reached only by a kind outside the enum, as the switch returns for each named one.
    return "";
}

namespace {

// What a file that is not a regular one is, for the message.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string InputScript::shownName(const std::string& file) { return "input file '" + printableText(file, 200) + "'"; }

// A failed stat also returns false and leaves `error` alone, so a missing file is not reported
// here; read() does that itself. stat follows symbolic links, so a link to a regular file passes.
bool InputScript::isOtherThanAFile(const std::string& file, std::string& error) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return false;
    error = shownName(file) + " is " + kindOf(status.st_mode) + ", not an input script";
    return true;
}

// `text` is meaningful only when this returns true: a failure midway can leave part of the file in
// it.
bool InputScript::read(const std::string& file, std::string& text, std::string& error) {
    const std::string shown = shownName(file);
    const std::string notAScript = ", not an input script";
    // Looked at before opening: opening a pipe with no writer blocks, a device never ends.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        error = "cannot read " + shown + ": " + std::strerror(errno);
        return false;
    }
    if (isOtherThanAFile(file, error)) return false;
    // Non-blocking and checked again once open: the name may have been swapped for a pipe since.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + shown + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (!ok) error = shown + " is " + kindOf(status.st_mode) + notAScript;
    text.clear();
    char chunk[4096];
    // Errors clear `ok` instead of returning, so that each way out of the loop reaches the one
    // close() below.
    while (ok) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the call before any data arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            error = "cannot read " + shown + ": reading it failed (" + std::strerror(errno) + ")";
            // Checked before appending, so the text never grows past the limit; a file of exactly
            // MAX_BYTES is accepted.
            ok = false;
        } else if (text.size() + static_cast<std::size_t>(got) > MAX_BYTES) {
            // Files in /proc say 0 bytes and may hold any number: counted as they are read.
            error = shown + " is larger than " + std::to_string(MAX_BYTES >> 20) + " MB" + notAScript;
            ok = false;
        } else {
            text.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (!ok) return false;
    std::size_t lineStart = 0;
    for (int number = 1; lineStart <= text.size(); ++number) {
        // With no newline left, find() gives npos and min() turns it into the text's end, so an
        // unterminated last line is measured too. Then lineStart becomes size + 1 and the loop
        // stops.
        const std::size_t end = std::min(text.find('\n', lineStart), text.size());
        if (end - lineStart > MAX_LINE_BYTES) {
            error = shown + ": line " + std::to_string(number) + " is longer than " + std::to_string(MAX_LINE_BYTES) +
                    " bytes" + notAScript;
            return false;
        }
        lineStart = end + 1;
    }
    return true;
}

bool InputScript::load(const std::string& file, std::string& error) {
    // Cleared here as well as in parse(), which does not run when read() fails, so a failed load
    // leaves no events of an earlier script.
    events_.clear();
    std::string text;
    return read(file, text, error) && parse(text, error);
}

}  // namespace zeplara
