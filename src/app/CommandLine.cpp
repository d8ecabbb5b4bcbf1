/*
 * Turns program arguments, and then the header of an input script, into the options of a run.
 * applyInputHeader relies on the input file and the seed flag that parseCommandLine stored. Scene,
 * seed and frame count from the command line win over the header, while the header's other values
 * have no option of their own and are taken as they stand. Both functions stop at the first bad
 * value with a message in `error`, and fields filled before that point keep their new values.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "app/InputScript.h"
#include "platform/base/Text.h"
#include "state/Globals.h"

namespace zeplara {

// The limits in this text are typed by hand, so a change to MAX_RUN_STEPS or to the refresh range
// has to be repeated here.
const char* commandLineUsage() {
    return "Usage: zeplara [options]\n"
           "  (no options)            play in a window\n"
           "  --headless              run without window or sound and print a JSON summary\n"
           "  --scene NAME|INDEX      scene to start (default: the first of the build list)\n"
           "  --steps N               physics steps to run, then quit (at most 10000000)\n"
           "  --frames N              in a window: quit after N presented frames (at most 10000000)\n"
           "  --report-first-frame    in a window: print 'first-frame <monotonic seconds>' once it is shown\n"
           "  --report-step-time      headless: print 'step-time <ms per frame>' to stderr, load left out\n"
           "  --seed S                seed of the random source (default 1)\n"
           "  --input FILE            scripted input: '<step> press|release left|right|up|power', '<step> click PATH'\n"
           "                          (a kept replay from the data folder's replays/ plays the same way)\n"
           "  --bot                   the bot plays (not with --input); the run ends once it leaves the won level\n"
           "  --record FILE           with --bot: write the bot's input there as an input script\n"
           "  --summary FILE          write the summary there instead of stdout\n"
           "  --screenshot FILE.png   save the last frame as a PNG\n"
           "  --refresh HZ            in a window: pace frames as a display of HZ frames a second would (24 to 500)\n"
           "  --frame-log FILE        in a window: a line a frame: time, work seconds, clock seconds, presented,\n"
           "                          game frames, the pilot's drawn x y and current x y\n"
           "  --window WxH            the window's size in pixels (default 1280x720), headless screenshots too\n"
           "  --content DIR           read the content from DIR\n"
           "  --data DIR              keep save store, settings and logs in DIR (headless default: a\n"
           "                          temporary folder removed at exit; windowed: the player's own)\n";
}

// On failure `out` stays as it was. The reason is worded to follow the quoted value, so a caller
// can build "--steps '12a' must be a whole number of digits only".
bool parseWholeNumber(std::string_view text, unsigned long long max, unsigned long long& out, std::string& why) {
    if (text.empty()) {
        why = "is empty";
        return false;
    }
    // strtoull alone would take blanks, a sign (even '-', wrapped round) and trailing junk.
    for (const char c : text) {
        if (c < '0' || c > '9') {
            why = "must be a whole number of digits only";
            return false;
        }
    }
    // strtoull needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string digits(text);
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    // strtoull answers an overflow with the largest value, which would pass the comparison when
    // `max` is itself that value, as it is for seeds. Only ERANGE tells the two apart, and errno
    // is cleared first because a successful call leaves an old error in place.
    if (errno == ERANGE || value > max) {
        why = "must be at most " + std::to_string(max);
        return false;
    }
    out = value;
    return true;
}

// Width and height are written only after both sides have passed, so a refused size leaves the
// caller's defaults intact. The reason is dropped because the caller words its own message.
bool parseWindowSize(std::string_view text, int& width, int& height) {
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    unsigned long long w = 0;
    unsigned long long h = 0;
    std::string why;
    // The split is at the first 'x': "1280x720" gives 1280 and 720, "x720" fails on an empty
    // width, and "1280x720x2" fails because "720x2" is not all digits.
    if (!parseWholeNumber(text.substr(0, cross), MAX_WINDOW_SIDE, w, why)) return false;
    if (!parseWholeNumber(text.substr(cross + 1), MAX_WINDOW_SIDE, h, why)) return false;
    if (w < MIN_WINDOW_SIDE || h < MIN_WINDOW_SIDE) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Reading starts at index 0, so the caller must have skipped the program name. An option given
// twice keeps its last value.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    RunOptions& options = out.options;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option's value is required and never empty: an empty --data would otherwise mean
        // the player's own folder, an empty --scene the first scene.
        const char* text = nullptr;
        // Moves `i` on to the value, so the loop does not read it as an option of its own.
        // Whatever comes next is taken, even text that begins with dashes.
        const auto value = [&]() {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            text = argv[++i];
            if (*text == '\0') {
                error = arg + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        const auto number = [&](unsigned long long max, unsigned long long& result) {
            if (!value()) return false;
            std::string why;
            if (parseWholeNumber(text, max, result, why)) return true;
            error = arg + " '" + printableText(text, 80) + "' " + why;
            return false;
        };
        unsigned long long count = 0;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--bot") {
            options.bot = true;
        } else if (arg == "--report-first-frame") {
            out.reportFirstFrame = true;
        } else if (arg == "--report-step-time") {
            out.reportStepTime = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--steps" || arg == "--frames") {
            // The two options share a limit but not a target: GameRun::play counts up to
            // options.steps, while the frame count stays in CommandLine.
            if (!number(MAX_RUN_STEPS, count)) return false;
            (arg == "--steps" ? options.steps : out.frames) = static_cast<long long>(count);
        } else if (arg == "--seed") {
            if (!number(std::numeric_limits<uint64_t>::max(), count)) return false;
            options.seed = count;
            // Every 64-bit number is a valid seed, the default included, so the value alone cannot
            // show whether it was given. applyInputHeader needs this flag to know when the
            // header's seed may apply.
            out.seedGiven = true;
        } else if (arg == "--refresh") {
            if (!number(MAX_REFRESH_HZ, count)) return false;
            // `number` checks only the upper limit. A rate of 20 gets through it and is refused
            // here, while 24 is accepted.
            if (count < MIN_REFRESH_HZ) {
                error = "--refresh '" + std::string(text) + "' must be at least " + std::to_string(MIN_REFRESH_HZ);
                return false;
            }
            out.refreshHz = static_cast<int>(count);
        } else if (arg == "--frame-log") {
            if (!value()) return false;
            out.frameLogFile = text;
        } else if (arg == "--window") {
            if (!value()) return false;
            if (!parseWindowSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window '" + printableText(text, 80) + "' needs a size like 1280x720, each side " +
                        std::to_string(MIN_WINDOW_SIDE) + " to " + std::to_string(MAX_WINDOW_SIDE);
                return false;
            }
        } else if (arg == "--scene" || arg == "--input" || arg == "--record" || arg == "--summary" || arg == "--screenshot" ||
                   arg == "--content" || arg == "--data") {
            if (!value()) return false;
            // The last case has no test of its own, so an option added to the condition above but
            // not to this chain would overwrite the data folder.
            std::string& target = arg == "--scene"        ? options.scene
                                  : arg == "--input"      ? options.inputFile
                                  : arg == "--record"     ? options.recordFile
                                  : arg == "--summary"    ? options.summaryFile
                                  : arg == "--screenshot" ? options.screenshotFile
                                  : arg == "--content"    ? options.contentDir
                                                          : options.dataDir;
            target = text;
        } else {
            error = "unknown option '" + printableText(arg, 80) + "'";
            return false;
        }
    }
    // The bot is the run's input: a script beside it would fight it for the controls.
    if (options.bot && !options.inputFile.empty()) {
        error = "--bot and --input cannot go together: the bot plays, or the script does";
        return false;
    }
    // Checks across options wait until all arguments are read, so --record may stand before or
    // after --bot.
    if (!options.recordFile.empty() && !options.bot) {
        error = "--record needs --bot: it writes down what the bot pressed";
        return false;
    }
    // Looked at without opening it: a pipe or a device would block or read for ever.
    if (!options.inputFile.empty() && InputScript::isOtherThanAFile(options.inputFile, error)) {
        error = "--input: " + error;
        return false;
    }
    return true;
}

}  // namespace zeplara

namespace zeplara {

// Without an input script there is nothing to fill in and the call succeeds. The script is loaded
// here for its header alone; GameRun::start loads it again for the events.
bool applyInputHeader(CommandLine& command, std::string& error) {
    RunOptions& options = command.options;
    if (options.inputFile.empty()) return true;
    InputScript script;
    if (!script.load(options.inputFile, error)) return false;
    // Returns false in every case, so a check can set the message and leave in one statement.
    const auto bad = [&](const std::string& field, const std::string& why) {
        error = InputScript::shownName(options.inputFile) + ": header '" + printableText(field, 40) + "' " + why;
        return false;
    };
    // Names that match no branch are skipped, among them the won-stars and won-money notes that
    // BotRun::script writes.
    for (const auto& [name, value] : script.header()) {
        unsigned long long number = 0;
        std::string why;
        if (name == "scene") {
            if (options.scene.empty()) options.scene = value;
        } else if (name == "seed") {
            // The value is checked even when the command line's seed wins, so a damaged header
            // fails the run either way.
            if (!parseWholeNumber(value, std::numeric_limits<uint64_t>::max(), number, why)) return bad(name, why);
            if (!command.seedGiven) options.seed = number;
        } else if (name == "frames") {
            if (!parseWholeNumber(value, MAX_RUN_STEPS, number, why)) return bad(name, why);
            // Zero counts as not given, so --steps 0 also takes the header's frame count.
            if (options.steps == 0) options.steps = static_cast<long long>(number);
        } else if (name == "difficulty") {
            if (!parseWholeNumber(value, 1, number, why)) return bad(name, why);
            options.difficulty = static_cast<int>(number);
        } else if (name == "speed") {
            std::istringstream in(value);
            float speed = -1.0f;
            // Reading "1.5" reaches the end of the text, but "1.5x" stops at the 'x' and fails the
            // eof test. The negated comparison would also refuse a NaN, which `speed <= 0` would
            // let through.
            if (!(in >> speed) || !in.eof() || !(speed > 0.0f) || speed > 10.0f) {
                return bad(name, "must be a game speed above 0 and at most 10");
            }
            options.gameSpeed = speed;
        } else if (name == "upgrades") {
            // Set even for "none", because applyRecordedState then locks every upgrade before
            // unlocking the listed ones. Without this field the stored upgrades stay as they are.
            options.setUpgrades = true;
            options.upgrades.clear();
            if (value == "none") continue;
            std::istringstream in(value);
            std::string item;
            while (std::getline(in, item, ',')) {
                // "0,2,9" gives three numbers, while "0,,2" is refused because its middle item is
                // empty.
                if (!parseWholeNumber(item, 9, number, why)) return bad(name, "lists upgrade numbers 0 to 9: '" + printableText(item, 40) + "' " + why);
                options.upgrades.push_back(static_cast<int>(number));
            }
        } else if (name == "hints") {
            options.setHints = true;
            options.hints.clear();
            if (value == "none") continue;
            std::istringstream in(value);
            std::string item;
            while (std::getline(in, item, ',')) {
                // Tips count from zero, so the highest number is one below the total, matching the
                // range applyRecordedState clears.
                if (!parseWholeNumber(item, Globals::numberOfHints - 1, number, why)) return bad(name, "lists tip numbers: '" + printableText(item, 40) + "' " + why);
                options.hints.push_back(static_cast<int>(number));
            }
        } else if (name == "carried" || name == "time-scale") {
            std::istringstream in(value);
            double seconds = -1.0;
            // Zero is allowed for both, unlike the game speed: applyRecordedState treats a value
            // of zero or more as given and a negative one as absent.
            const double highest = name == "carried" ? 1.0 : 10.0;
            if (!(in >> seconds) || !in.eof() || !(seconds >= 0.0) || seconds > highest) {
                // The cast makes the limit read "1" or "10" instead of "10.000000".
                return bad(name, "must be a number from 0 to " + std::to_string(static_cast<int>(highest)));
            }
            if (name == "carried") options.carried = seconds;
            else options.timeScale = static_cast<float>(seconds);
        }
        // Other names are notes of a newer recorder: nothing this run depends on.
    }
    return true;
}

}  // namespace zeplara
