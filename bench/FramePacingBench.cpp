// How smooth the game looks in a window: a scripted run of a level on a virtual display, its
// frames paced as a display of a given rate would (--refresh), writing down each frame's time
// and where the pilot was drawn and where it really was (--frame-log). From each of three runs:
// "ratio frame_jitter" is the spread of the pilot's drawn movement from frame to frame while it
// moves at constant speed, drawn between steps against drawn at whole steps (0 is perfectly
// even; 1 no better than whole steps), and "ratio slow_frames" the share of frames, in percent,
// that came more than 1.5 display intervals after the one before. Medians of the three. Each
// run's line also gives the spread over the frames whose clock moved on by one interval (the
// ticks the machine missed left out) and how many late frames took longer than an interval to
// make. Each run takes a minute: they run only when asked for by name (see --help).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRegistry.h"
#include "WindowProcess.h"

namespace zeplara::bench {
namespace {

namespace fs = std::filesystem;

constexpr int RUNS = 3;
constexpr int STEPS_A_SECOND = 50;
constexpr int DEFAULT_HZ = 60;
constexpr int DEFAULT_SECONDS = 60;
// The long level's ground: the pilot runs right at its top speed, then keeps pace with the
// scrolling view, two stretches of constant speed.
constexpr const char* SCENE = "Level_8";
constexpr const char* SCRIPT = "50 click LevelController/HUD/HintPanel/OkButton\n60 press right\n";
// Loading and the first frames are not the steady pace.
constexpr double SETTLE_SECONDS = 1.0;
// Steps around a frame whose speeds must agree for the frame to count as constant speed.
constexpr int STEADY_STEPS = 4;
constexpr double STEADY_TOLERANCE = 0.01;
constexpr double SLOW_FRAME = 1.5;

struct Frame {
    double time = 0.0;
    double work = 0.0;
    double passed = 0.0;
    long long gameFrames = 0;
    double drawnX = 0.0;
    double currentX = 0.0;
    bool pilot = false;
};

struct RunFigures {
    double jitter = std::nan("");
    // The same over frames whose clock moved on by one interval: what drawing between steps
    // does, the ticks the machine missed left out.
    double onTimeJitter = std::nan("");
    double slowPercent = std::nan("");
    size_t frames = 0;
    size_t steadyFrames = 0;
    size_t slowFrames = 0;
    // Late frames whose own work took longer than an interval (the rest waited for the machine).
    size_t slowToMake = 0;
};

std::vector<Frame> readLog(const fs::path& file) {
    std::vector<Frame> frames;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Frame frame;
        int drawn = 0;
        double drawnY = 0.0;
        if (!(fields >> frame.time >> frame.work >> frame.passed >> drawn >> frame.gameFrames)) continue;
        frame.pilot = static_cast<bool>(fields >> frame.drawnX >> drawnY >> frame.currentX);
        frames.push_back(frame);
    }
    return frames;
}

double spread(const std::vector<double>& values) {
    if (values.size() < 2) return std::nan("");
    double mean = 0.0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size()));
}

RunFigures analyse(const std::vector<Frame>& frames, int hz) {
    RunFigures out;
    out.frames = frames.size();
    if (frames.size() < 3) return out;
    const double start = frames.front().time + SETTLE_SECONDS;
    // The pilot's speed per step, at each game frame reached.
    std::vector<std::optional<double>> stepSpeed(frames.size());
    for (size_t i = 1; i < frames.size(); ++i) {
        const Frame& a = frames[i - 1];
        const Frame& b = frames[i];
        if (a.pilot && b.pilot && b.gameFrames > a.gameFrames) {
            stepSpeed[i] = (b.currentX - a.currentX) / static_cast<double>(b.gameFrames - a.gameFrames);
        }
    }
    std::vector<double> drawnMoves;
    std::vector<double> currentMoves;
    std::vector<double> onTimeDrawn;
    std::vector<double> onTimeCurrent;
    // A frame is at constant speed when every step speed seen within STEADY_STEPS steps of it
    // agrees with the others (frames come in order, so only those near it are searched).
    std::vector<bool> steadyFrame(frames.size(), false);
    size_t from = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        while (from < i && frames[i].gameFrames - frames[from].gameFrames > STEADY_STEPS) ++from;
        bool agree = false;
        if (frames[i].pilot) {
            double low = 1e30, high = -1e30;
            int seen = 0;
            for (size_t j = from; j < frames.size() && frames[j].gameFrames - frames[i].gameFrames <= STEADY_STEPS;
                 ++j) {
                if (!stepSpeed[j]) continue;
                low = std::min(low, *stepSpeed[j]);
                high = std::max(high, *stepSpeed[j]);
                ++seen;
            }
            const double typical = std::max(std::fabs(low), std::fabs(high));
            agree = seen >= STEADY_STEPS && typical > 1e-5 && high - low <= STEADY_TOLERANCE * typical &&
                    (low > 0.0) == (high > 0.0);
        }
        steadyFrame[i] = agree;
    }
    size_t intervals = 0;
    size_t slow = 0;
    const double period = 1.0 / static_cast<double>(hz);
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i - 1].time < start) continue;
        ++intervals;
        const bool late = frames[i].time - frames[i - 1].time > SLOW_FRAME * period;
        if (late) {
            ++slow;
            if (frames[i].work > period) ++out.slowToMake;
        }
        if (steadyFrame[i] && steadyFrame[i - 1]) {
            drawnMoves.push_back(frames[i].drawnX - frames[i - 1].drawnX);
            currentMoves.push_back(frames[i].currentX - frames[i - 1].currentX);
            // On time: the game's clock moved on by no more than an interval (and a half).
            if (frames[i].passed <= SLOW_FRAME * period) {
                onTimeDrawn.push_back(drawnMoves.back());
                onTimeCurrent.push_back(currentMoves.back());
            }
        }
    }
    out.steadyFrames = drawnMoves.size();
    out.slowFrames = slow;
    const double whole = spread(currentMoves);
    if (whole > 0.0) out.jitter = spread(drawnMoves) / whole;
    const double wholeOnTime = spread(onTimeCurrent);
    if (wholeOnTime > 0.0) out.onTimeJitter = spread(onTimeDrawn) / wholeOnTime;
    if (intervals > 0) out.slowPercent = 100.0 * static_cast<double>(slow) / static_cast<double>(intervals);
    return out;
}

int optionValue(const char* name, int fallback) {
    const std::string* given = benchOption(name);
    if (!given) return fallback;
    const int value = std::atoi(given->c_str());
    return value > 0 ? value : fallback;
}

RunFigures playOnce(const std::string& display, int hz, int seconds, const fs::path& folder, int run) {
    const fs::path data = folder / ("data" + std::to_string(run));
    fs::create_directories(data);
    const fs::path script = folder / "script.txt";
    std::ofstream(script) << SCRIPT;
    const fs::path log = folder / ("frames" + std::to_string(run) + ".txt");
    const std::vector<std::string> arguments = {(fs::read_symlink("/proc/self/exe").parent_path() / "zeplara").string(),
                                                "--scene",
                                                SCENE,
                                                "--steps",
                                                std::to_string(seconds * STEPS_A_SECOND),
                                                "--input",
                                                script.string(),
                                                "--refresh",
                                                std::to_string(hz),
                                                "--frame-log",
                                                log.string(),
                                                "--data",
                                                data.string()};
    const pid_t game = spawn(arguments, {"DISPLAY=" + display});
    int status = -1;
    if (game <= 0 || waitpid(game, &status, 0) != game || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "frame_jitter: the game did not play %s in a window (status %d)\n", SCENE, status);
        return {};
    }
    return analyse(readLog(log), hz);
}

double median(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }), values.end());
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Pacing {
    double jitter = std::nan("");
    double slowPercent = std::nan("");
};

// Both lines come from the same three runs, made once whichever is asked for first.
const Pacing& pacing() {
    static std::optional<Pacing> measured;
    if (measured) return *measured;
    measured.emplace();
    const VirtualDisplay display;
    if (display.name().empty()) {
        std::fprintf(stderr, "frame_jitter: skipped: there is no display and no Xvfb to make one\n");
        return *measured;
    }
    const int hz = optionValue("pacing-hz", DEFAULT_HZ);
    const int seconds = optionValue("pacing-seconds", DEFAULT_SECONDS);
    char folderName[] = "/tmp/zeplara-pacing-XXXXXX";
    if (!mkdtemp(folderName)) return *measured;
    const fs::path folder = folderName;
    std::vector<double> jitters;
    std::vector<double> slows;
    for (int run = 0; run < RUNS; ++run) {
        const RunFigures figures = playOnce(display.name(), hz, seconds, folder, run);
        std::printf(
            "frame_pacing: run %d, %s for %d s at %d Hz: %zu frames, %zu at constant speed; drawn movement spread "
            "%.3f of whole steps' (%.3f over frames on time); %.3f %% of frames late by half an interval or more "
            "(%zu, %zu of them longer than an interval to make)\n",
            run + 1, SCENE, seconds, hz, figures.frames, figures.steadyFrames, figures.jitter, figures.onTimeJitter,
            figures.slowPercent, figures.slowFrames, figures.slowToMake);
        std::fflush(stdout);
        jitters.push_back(figures.jitter);
        slows.push_back(figures.slowPercent);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    measured->jitter = median(jitters);
    measured->slowPercent = median(slows);
    return *measured;
}

const RatioReport frameJitter(
    "frame_jitter", [] { return pacing().jitter; }, RatioReport::WhenAsked);
const RatioReport slowFrames(
    "slow_frames", [] { return pacing().slowPercent; }, RatioReport::WhenAsked);

}  // namespace
}  // namespace zeplara::bench
