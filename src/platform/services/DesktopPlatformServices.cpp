#include "platform/services/DesktopPlatformServices.h"

#include <SDL.h>

#ifdef __linux__
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;
#endif

#include "platform/base/Log.h"

namespace zeplara {

#ifdef __linux__
namespace {

// How long the launcher may take to say it found no browser. One that is still running then
// has handed the page to a browser that it waits for.
constexpr auto LAUNCHER_VERDICT = std::chrono::milliseconds(2000);
constexpr auto LAUNCHER_POLL = std::chrono::milliseconds(20);

}  // namespace

// SDL hands the address to xdg-open in a grandchild and reports success whatever that finds,
// so the launcher is run here, without a shell, and its verdict read.
bool DesktopPlatformServices::launchUrl(const std::string& url) {
    std::vector<char> program(LAUNCHER, LAUNCHER + std::strlen(LAUNCHER) + 1);
    std::vector<char> address(url.begin(), url.end());
    address.push_back('\0');
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (const int failed = posix_spawnp(&child, LAUNCHER, nullptr, nullptr, argv, environ); failed != 0) {
        Log::warning(std::string("open URL: cannot start ") + LAUNCHER + ": " + std::strerror(failed));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + LAUNCHER_VERDICT;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            Log::warning(std::string("open URL: no browser started (") + LAUNCHER + " ended with " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
            return false;
        }
        if (done < 0) return true;
        std::this_thread::sleep_for(LAUNCHER_POLL);
    }
    // Still waiting on its browser: reaped by a thread of its own so it leaves no zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}
#else
bool DesktopPlatformServices::launchUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::warning(std::string("open URL: the browser could not be started: ") + SDL_GetError());
    return false;
}
#endif

void DesktopPlatformServices::deliverShare(const ShareRequest& request) {
    // The clipboard belongs to SDL's video subsystem, so a run without it stops here before trying
    // to copy.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::info("share: no display, so nothing was copied; the request is recorded");
        return;
    }
    const std::string clipboard = request.title + "\n" + request.text;
    if (SDL_SetClipboardText(clipboard.c_str()) != 0) {
        Log::warning(std::string("share: cannot copy to the clipboard: ") + SDL_GetError());
        return;
    }
    // Only title and text are copied; the picture is just named by path.
    Log::info("share: the text is on the clipboard; the picture is " + request.imagePath);
}

}  // namespace zeplara
