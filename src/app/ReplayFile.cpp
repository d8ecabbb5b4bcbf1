/*
 * Turns a won run into a text file and back, and decides whether a kept one still applies. Saving
 * goes through replayText and then writeWholeFile; loading goes through readReplay, which checks
 * the form and range of the header fields, and then replayMismatch, which compares them with the
 * running game. The writer and the reader share field names, the "none" word and number formats,
 * so a change to one needs the same change in the other. contentFingerprint supplies the value
 * that ties a replay to the files it was played with.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>

#include "GameVersion.h"
#include "app/CommandLine.h"
#include "platform/base/Text.h"
#include "state/Globals.h"

namespace zeplara {

// Each measure counts only when the ones before it are equal: 3 stars with 10 money beats 2 stars
// with 500, and at equal stars and money 900 frames beats 1000. Equality in all three gives false.
bool betterRun(const ReplayMerit& run, const ReplayMerit& kept) {
    if (run.stars != kept.stars) return run.stars > kept.stars;
    if (run.money != kept.money) return run.money > kept.money;
    return run.frames < kept.frames;
}

const char* gameVersion() { return ZEPLARA_GAME_VERSION; }

std::string contentFingerprint(const std::filesystem::path& contentDir, const std::string& sceneFile) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    // Normalised so that a spelling such as "./scenes/a" still equals the relative path built in
    // the loop.
    const fs::path ownScene = fs::path(sceneFile).lexically_normal();
    for (fs::recursive_directory_iterator it(contentDir, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // The menus and the other levels may change without changing how this level plays.
        const fs::path relative = it->path().lexically_relative(contentDir);
        // The first path component decides, so files in folders below "scenes" are left out too,
        // except the level's own scene.
        if (*relative.begin() == "scenes" && relative != ownScene) continue;
        files.push_back(it->path());
    }
    if (error || files.empty()) return "";
    // Directory iteration has no fixed order, and the hash depends on order; without the sort the
    // same folder could give two fingerprints.
    std::sort(files.begin(), files.end());
    // FNV-1a over each file's name within the folder and its bytes: quick, and any change shows.
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // A plain char may be signed, and a byte of 0x80 or more would then spread ones over
            // the upper bits of the hash.
            hash ^= static_cast<unsigned char>(bytes[i]);
            hash *= 0x100000001b3ull;
        }
    };
    std::vector<char> chunk(1 << 16);
    for (const fs::path& file : files) {
        // The zero byte ends the name, so file "a" holding "bc" and file "ab" holding "c" don't
        // feed in the same bytes. The generic form uses forward slashes on every platform.
        const std::string name = file.lexically_relative(contentDir).generic_string() + '\0';
        mix(name.data(), name.size());
        std::ifstream in(file, std::ios::binary);
        if (!in) return "";
        // The last read of a file usually comes up short and fails, yet its bytes still count:
        // 70000 bytes arrive as 65536 and then 4464, and the next read gives 0 and ends the loop.
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
            mix(chunk.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

namespace {

// An empty list is written as a word, because readNumberList refuses an empty value; {0, 2}
// becomes "0,2".
std::string numberList(const std::vector<int>& numbers) {
    std::string out;
    for (const int number : numbers) out += (out.empty() ? "" : ",") + std::to_string(number);
    return out.empty() ? "none" : out;
}

std::string floatText(double value, int digits) {
    std::ostringstream out;
    out.precision(digits);
    out << value;
    return out.str();
}

}  // namespace

std::string replayText(const ReplayHeader& header, const std::vector<InputEvent>& events) {
    std::ostringstream out;
    out << "# A won run kept by the game; watch it from the level popup, or play it with zeplara --input FILE.\n";
    const auto line = [&out](const std::string& name, const std::string& value) {
        out << InputScript::headerLine(name, value) << "\n";
    };
    line("scene", header.scene);
    line("seed", std::to_string(header.seed));
    // 17 significant digits bring a double back exactly, and 9 do the same for the float below;
    // fewer could start the replay from a slightly different clock.
    line("carried", floatText(header.carried, 17));
    line("time-scale", floatText(header.timeScale, 9));
    line("frames", std::to_string(header.frames));
    line("difficulty", std::to_string(header.difficulty));
    // Six digits keep a short decimal as it was typed: 1.3f gives "1.3", where nine would give
    // "1.29999995". Reading it back must hit an entry of the speed table exactly.
    line("speed", floatText(header.speed, 6));
    line("upgrades", numberList(header.upgrades));
    line("hints", numberList(header.hints));
    line("version", header.version);
    line("content", header.content);
    line("won-stars", std::to_string(header.stars));
    line("won-money", std::to_string(header.money));
    for (const InputEvent& event : events) out << event.step << " " << InputScript::eventText(event) << "\n";
    return out.str();
}

namespace {

// Replaces `out` with the listed numbers, each from 0 to `highest`. On failure `out` may already
// hold the numbers before the bad one, so use it only after true. The cast to int relies on
// callers passing a `highest` that fits one.
bool readNumberList(const std::string& value, unsigned long long highest, std::vector<int>& out, std::string& why) {
    out.clear();
    if (value == "none") return true;
    std::istringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) {
        unsigned long long number = 0;
        if (!parseWholeNumber(item, highest, number, why)) {
            why = "lists numbers 0 to " + std::to_string(highest) + " ('none' for none): '" + printableText(item, 40) +
                  "' " + why;
            return false;
        }
        out.push_back(static_cast<int>(number));
    }
    if (out.empty()) {
        why = "lists numbers 0 to " + std::to_string(highest) + " ('none' for none)";
        return false;
    }
    return true;
}

bool readReal(const std::string& value, double lowest, double highest, double& out) {
    const char* start = value.c_str();
    char* end = nullptr;
    // strtod sets errno on overflow but never clears it, so a value left by an earlier call would
    // look like a failure here.
    errno = 0;
    const double number = std::strtod(start, &end);
    // The whole text must be consumed, so "1.5x" fails. strtod also accepts "nan", which would
    // slip through both range comparisons below, since each is false for it.
    if (end == start || *end != '\0' || errno == ERANGE || !std::isfinite(number)) return false;
    if (number < lowest || number > highest) return false;
    out = number;
    return true;
}

}  // namespace

// Fills `header` field by field as the checks pass, so after a false return it can be half filled
// and must not be used. `script` is parsed first because the header fields come from it.
bool readReplay(const std::filesystem::path& file, ReplayHeader& header, InputScript& script, std::string& error) {
    const std::string shown = "replay file '" + printableText(file.string(), 200) + "'";
    std::string text;
    std::string why;
    if (!InputScript::read(file.string(), text, why)) {
        error = shown + ": " + why;
        return false;
    }
    if (!script.parse(text, why)) {
        error = shown + ": " + why;
        return false;
    }
    const std::map<std::string, std::string>& fields = script.header();
    // Always returns false, so a check can set the message and leave in one statement.
    const auto bad = [&](const std::string& field, const std::string& problem) {
        error = shown + ": header '" + field + "' " + problem;
        return false;
    };
    static const char* required[] = {"scene",    "seed",  "carried", "time-scale", "frames",    "difficulty", "speed",
                                     "upgrades", "hints", "version", "content",    "won-stars", "won-money"};
    // Presence is settled for all fields first, since the at() calls below would throw on a
    // missing one.
    for (const char* field : required) {
        if (!fields.count(field)) return bad(field, "is missing");
    }
    const auto whole = [&](const char* field, unsigned long long highest, unsigned long long& out) {
        if (parseWholeNumber(fields.at(field), highest, out, why)) return true;
        return bad(field, why);
    };
    unsigned long long number = 0;
    header.scene = fields.at("scene");
    if (!whole("seed", std::numeric_limits<uint64_t>::max(), number)) return false;
    header.seed = number;
    double real = 0.0;
    if (!readReal(fields.at("carried"), 0.0, 1.0, real)) return bad("carried", "must be seconds from 0 to 1");
    header.carried = real;
    if (!readReal(fields.at("time-scale"), 0.0, 10.0, real))
        return bad("time-scale", "must be a time scale from 0 to 10");
    header.timeScale = static_cast<float>(real);
    if (!whole("frames", MAX_RUN_STEPS, number)) return false;
    header.frames = static_cast<long long>(number);
    if (!whole("difficulty", 1, number)) return false;
    header.difficulty = static_cast<int>(number);
    const std::string& speed = fields.at("speed");
    // The range test runs first, so `real` holds this field's value when the table is searched.
    // The comparison is exact, on floats: "1.3" matches only an entry equal to 1.3f.
    const bool offered =
        readReal(speed, 0.0, 10.0, real) && std::find(Globals::gameSpeedTable.begin(), Globals::gameSpeedTable.end(),
                                                      static_cast<float>(real)) != Globals::gameSpeedTable.end();
    if (!offered) return bad("speed", "must be one of the game speeds the settings offer");
    header.speed = static_cast<float>(real);
    if (!readNumberList(fields.at("upgrades"), Globals::numberOfUpgrades - 1, header.upgrades, why))
        return bad("upgrades", why);
    if (!readNumberList(fields.at("hints"), Globals::numberOfHints - 1, header.hints, why)) return bad("hints", why);
    header.version = fields.at("version");
    header.content = fields.at("content");
    if (!whole("won-stars", static_cast<unsigned long long>(Globals::maxBonusStars), number)) return false;
    header.stars = static_cast<int>(number);
    if (!whole("won-money", std::numeric_limits<int>::max(), number)) return false;
    header.money = static_cast<int>(number);
    // Steps count from 0, so with 100 frames the last event may be at step 99; one at step 100
    // would never be reached.
    for (const InputEvent& event : script.events()) {
        if (event.step >= header.frames) {
            error = shown + ": an event at frame " + std::to_string(event.step) + " lies past the replay's " +
                    std::to_string(header.frames) + " frames (header 'frames')";
            return false;
        }
    }
    return true;
}

// Reports only the first difference, in the order version, content, scene. A caller that passes
// the header's own scene switches the last test off and compares just version and content.
std::string replayMismatch(const ReplayHeader& header, const std::string& scene, const std::string& content) {
    if (header.version != gameVersion()) {
        return "This replay was recorded by version " + printableText(header.version, 40) +
               " of the game; this is version " + gameVersion() + ", which would play it wrong.";
    }
    if (header.content != content)
        return "This replay was recorded with other levels or art than this game has, which would play it wrong.";
    if (header.scene != scene)
        return "This replay is of " + printableText(header.scene, 40) + ", not of " + scene + ".";
    return "";
}

bool writeWholeFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code fault;
    std::filesystem::create_directories(file.parent_path(), fault);
    // Lies in the same folder as the target, so the rename stays within one file system, and the
    // previous file remains untouched until the new one is complete.
    const std::filesystem::path temporary = file.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // Buffered text may fail to reach the disk only at the flush or close, so the check comes
        // after both; it also catches a file that never opened, for instance because its folder
        // could not be made.
        out.close();
        if (out.fail()) {
            std::filesystem::remove(temporary, fault);
            error = "cannot write '" + printableText(temporary.string(), 200) + "'";
            return false;
        }
    }
    // Replaces a file already there. The stream's block has ended by now, as some platforms refuse
    // to rename an open file.
    std::filesystem::rename(temporary, file, fault);
    if (fault) {
        std::filesystem::remove(temporary, fault);
        error = "cannot put '" + printableText(file.string(), 200) + "' in place: " + fault.message();
        return false;
    }
    return true;
}

}  // namespace zeplara
