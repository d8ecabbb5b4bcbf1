#include "app/InputScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zeplara {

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
        if (line.compare(first, 3, "#@ ") == 0) {
            std::istringstream words(line.substr(first + 3));
            std::string name, value, more;
            words >> name >> value;
            std::getline(words, more);
            if (!more.empty() && more.find_first_not_of(" \t\r") != std::string::npos) value += more;
            while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
            if (name.empty() || value.empty()) {
                error = "input line " + std::to_string(number) + ": a header line needs a name and a value: '" + line + "'";
                events_.clear();
                header_.clear();
                return false;
            }
            header_[name] = value;
            continue;
        }
        if (line[first] == '#') continue;
        std::istringstream words(line);
        std::string stepText, verb, argument, extra;
        words >> stepText >> verb;
        std::getline(words, argument);
        const size_t start = argument.find_first_not_of(" \t");
        argument = start == std::string::npos ? std::string() : argument.substr(start);
        while (!argument.empty() && (argument.back() == '\r' || argument.back() == ' ' || argument.back() == '\t')) {
            argument.pop_back();
        }
        const auto bad = [&](const std::string& why) {
            error = "input line " + std::to_string(number) + ": " + why + ": '" + line + "'";
            events_.clear();
            header_.clear();
            return false;
        };
        InputEvent event;
        if (stepText.empty() || !std::all_of(stepText.begin(), stepText.end(), ::isdigit) || stepText.size() > 12) {
            return bad("expected a step number first");
        }
        event.step = std::stoll(stepText);
        if (verb == "press" || verb == "release") {
            static const char* controls[] = {"left", "right", "up", "power"};
            if (std::find(std::begin(controls), std::end(controls), argument) == std::end(controls)) {
                return bad("expected left, right, up or power");
            }
            event.kind = verb == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            event.control = argument;
        } else if (verb == "click") {
            if (argument.empty()) return bad("click needs an object path");
            event.kind = InputEvent::Kind::Click;
            event.path = argument;
        } else {
            return bad("expected press, release or click");
        }
        events_.push_back(event);
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.step < b.step; });
    return true;
}

bool InputScript::load(const std::string& file, std::string& error) {
    events_.clear();
    header_.clear();
    // A folder opens as a stream on Linux and reads as nothing: it would pass for an empty script.
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        error = "input file '" + file + "' is a folder, not an input script";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read input file '" + file + "'";
        return false;
    }
    // Read by hand: copying the stream buffer would hide a read error as an early end.
    std::string text;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read input file '" + file + "': reading it failed";
        return false;
    }
    return parse(text, error);
}

}  // namespace zeplara
