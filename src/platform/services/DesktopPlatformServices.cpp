/*
 * Hands links to the system browser and shares to the clipboard through SDL, logging SDL's error
 * text when a call fails.
 */
#include "platform/services/DesktopPlatformServices.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace zeplara {

bool DesktopPlatformServices::launchUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::warning(std::string("open URL: the browser could not be started: ") + SDL_GetError());
    return false;
}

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
