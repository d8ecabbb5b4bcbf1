#include "platform/render/DisplayWatch.h"

#include <atomic>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <dlfcn.h>
#include <unistd.h>

#include <X11/Xlib.h>
#define ZEPLARA_WATCH_X11 1
#endif

namespace zeplara::DisplayWatch {
namespace {

std::atomic<bool> displayGone{false};
std::function<void()>& lostHook() {
    static std::function<void()> hook;
    return hook;
}

[[maybe_unused]] void markLost() {
    if (displayGone.exchange(true)) return;
    if (lostHook()) lostHook()();
}

#ifdef ZEPLARA_WATCH_X11
using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIoErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);

unsigned long watchedWindow = 0;
XErrorHandler previousError = nullptr;
XIOErrorHandler previousIoError = nullptr;
bool survivesIoError = false;
SetErrorHandler setErrorHandler = nullptr;
SetIoErrorHandler setIoErrorHandler = nullptr;

int onError(Display* display, XErrorEvent* event) {
    // Requests about our window once it is gone: the player (or the desktop) closed it.
    if (event->resourceid == watchedWindow && (event->error_code == BadWindow || event->error_code == BadDrawable)) {
        markLost();
        return 0;
    }
    // Anything else is as harmless as it was before we watched.
    return previousError ? previousError(display, event) : 0;
}

int onIoError(Display*) {
    markLost();
    // Without an exit handler Xlib ends the process when this returns: end it as a close would.
    if (!survivesIoError) _exit(0);
    return 0;
}

// Returning leaves the connection dead and the process alive, for the main loop to end.
void onIoExit(Display*, void*) {}
#endif

}  // namespace

void watch(SDL_Window* window, std::function<void()> onLost) {
    lostHook() = std::move(onLost);
    displayGone = false;
#ifdef ZEPLARA_WATCH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL loads Xlib itself; ours is the same library, found without linking to it.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    setIoErrorHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    auto setIoExit = reinterpret_cast<SetIoErrorExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
    if (!setErrorHandler || !setIoErrorHandler) return;
    watchedWindow = info.info.x11.window;
    previousError = setErrorHandler(onError);
    previousIoError = setIoErrorHandler(onIoError);
    survivesIoError = setIoExit != nullptr;
    if (setIoExit) setIoExit(info.info.x11.display, onIoExit, nullptr);
#else
    (void)window;
#endif
}

void stop() {
#ifdef ZEPLARA_WATCH_X11
    // Errors about a window that closed normally go where they went before.
    watchedWindow = 0;
#endif
    lostHook() = nullptr;
}

bool lost() { return displayGone; }

}  // namespace zeplara::DisplayWatch
