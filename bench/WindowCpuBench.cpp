// What the game costs the battery at rest: the processor time a window uses while the game is
// paused against while it is played, each measured over a few seconds on a virtual display.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchRegistry.h"
#include "WindowProcess.h"

namespace zeplara::bench {
namespace {

namespace fs = std::filesystem;

constexpr double SETTLE_SECONDS = 2.0;   // loading and the first frames are not the steady cost
// At the common 100 ticks per second, one tick over 4 s is 0.0025 cores, the finest step the
// result can show.
constexpr double MEASURE_SECONDS = 4.0;

// User and system processor seconds a live process has used so far; negative if it is gone.
double cpuSeconds(pid_t process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    // The name in parentheses may hold spaces: the fields are counted after its end.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skipping the parenthesis and the space after it makes the first word read field 3, where
    // index starts.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    for (int index = 3; fields >> field; ++index) {
        // Fields 14 and 15 are user and system time in clock ticks: 250 and 50 at 100 ticks per
        // second make 3.0 s.
        if (index == 14 || index == 15) ticks += std::strtod(field.c_str(), nullptr);
        if (index == 15) break;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor seconds the game uses in a window over MEASURE_SECONDS, once settled; negative on failure.
double windowCpu(const std::string& display, const std::vector<std::string>& extraArguments) {
    // mkdtemp fills in the X's in place, so this must be a writable array. A new data folder for
    // each run keeps one run's saves from affecting the next.
    char folderName[] = "/tmp/zeplara-cpu-XXXXXX";
    if (!mkdtemp(folderName)) return -1.0;
    const fs::path data = folderName;
    // The game is looked for beside this benchmark's own executable, whatever the current
    // directory is.
    std::vector<std::string> arguments = {(fs::read_symlink("/proc/self/exe").parent_path() / "zeplara").string(),
                                          "--scene", "Level_1", "--data", data.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const pid_t game = spawn(arguments, {"DISPLAY=" + display});
    double used = -1.0;
    if (game > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(SETTLE_SECONDS));
        // Only the difference between two readings counts, which leaves out the processor time
        // spent on loading.
        const double before = cpuSeconds(game);
        std::this_thread::sleep_for(std::chrono::duration<double>(MEASURE_SECONDS));
        const double after = cpuSeconds(game);
        if (before >= 0.0 && after >= 0.0) used = after - before;
        kill(game, SIGTERM);
        // Waiting for the exit means the game can no longer write into the folder when it is
        // removed.
        waitpid(game, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return used;
}

const RatioReport pausedCpuRatio("paused_cpu", []() -> double {
    // Must outlive both runs below, since a server started here stops when this goes.
    const VirtualDisplay display;
    if (display.name().empty()) {
        std::fprintf(stderr, "paused_cpu: no display and no Xvfb to make one\n");
        return std::nan("");
    }
    // The pause button pressed right after the start.
    char scriptName[] = "/tmp/zeplara-pause-XXXXXX";
    const int scriptFd = mkstemp(scriptName);
    if (scriptFd < 0) return std::nan("");
    const std::string script = "5 click LevelController/HUD/ButtonMenu\n";
    const bool written = write(scriptFd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(scriptFd);
    const double playing = written ? windowCpu(display.name(), {}) : -1.0;
    const double paused = written ? windowCpu(display.name(), {"--input", scriptName}) : -1.0;
    // The game gets the script by path, so the file stays until the paused run is over.
    std::remove(scriptName);
    // A paused game may use no measurable time, but playing is the divisor and has to be above
    // zero.
    if (playing <= 0.0 || paused < 0.0) {
        std::fprintf(stderr, "paused_cpu: the game did not run in a window\n");
        return std::nan("");
    }
    std::printf("paused_cpu: Level_1 in a window uses %.2f cores playing and %.3f paused (over %.0f s each)\n",
                playing / MEASURE_SECONDS, paused / MEASURE_SECONDS, MEASURE_SECONDS);
    // With 0.8 s paused and 3.2 s playing, the line above shows 0.80 and 0.200 cores and the ratio
    // is 0.25.
    return paused / playing;
});

}  // namespace
}  // namespace zeplara::bench
