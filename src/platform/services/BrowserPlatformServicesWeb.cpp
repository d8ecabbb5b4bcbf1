#include "platform/services/BrowserPlatformServices.h"

#include <emscripten.h>

#include "platform/base/Log.h"

namespace zeplara {
namespace {

// "noopener": the game's page is not handed to the opened one.
EM_JS(void, zeplaraOpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, zeplaraQuitFinished, (), {
    if (Module.onQuit) Module.onQuit();
});

EM_JS(void, zeplaraShare, (const char* text, const char* title, const char* imagePath), {
    const message = UTF8ToString(text);
    const heading = UTF8ToString(title);
    const path = UTF8ToString(imagePath);
    const toClipboard = () => {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(heading + "\n" + message)
                .then(() => console.info("share: the text is on the clipboard"))
                .catch(() => console.warn("share: the clipboard refused the text"));
        } else {
            console.warn("share: this browser has neither a share sheet nor a clipboard");
        }
    };
    if (!navigator.share) return toClipboard();
    const request = {title: heading, text: message};
    try {
        if (path && FS.analyzePath(path).exists && navigator.canShare) {
            const bytes = FS.readFile(path);
            const name = path.substring(path.lastIndexOf("/") + 1);
            const file = new File([bytes], name, {type: "image/png"});
            if (navigator.canShare({files: [file]})) request.files = [file];
        }
    } catch (error) {
        console.warn("share: the picture is left out: " + error);
    }
    // A player who closes the sheet is no failure; a browser that refuses gets the clipboard.
    navigator.share(request).catch((error) => {
        if (error && error.name !== "AbortError") toClipboard();
    });
});

// True once the sheet has the file; false where the browser shares no files (the caller says
// where the file lies instead).
EM_JS(int, zeplaraShareFile, (const char* filePath, const char* title), {
    const path = UTF8ToString(filePath);
    try {
        if (!navigator.share || !navigator.canShare || !FS.analyzePath(path).exists) return 0;
        const name = path.substring(path.lastIndexOf("/") + 1);
        const file = new File([FS.readFile(path)], name, {type: "text/plain"});
        if (!navigator.canShare({files: [file]})) return 0;
        navigator.share({title: UTF8ToString(title), files: [file]}).catch((error) => {
            if (error && error.name !== "AbortError") console.warn("share: the replay was not shared: " + error);
        });
        return 1;
    } catch (error) {
        console.warn("share: the replay cannot be shared: " + error);
        return 0;
    }
});

}  // namespace

bool BrowserPlatformServices::deliverFile(const std::string& path, const std::string& title) {
    return zeplaraShareFile(path.c_str(), title.c_str()) != 0;
}

bool BrowserPlatformServices::launchUrl(const std::string& url) {
    // A blocked pop-up answers null, but so does every "noopener" tab: there is nothing to tell.
    zeplaraOpenTab(url.c_str());
    return true;
}

void BrowserPlatformServices::deliverShare(const ShareRequest& request) {
    zeplaraShare(request.text.c_str(), request.title.c_str(), request.imagePath.c_str());
    Log::info("share: handed to the browser");
}

void BrowserPlatformServices::quitFinished() { zeplaraQuitFinished(); }

}  // namespace zeplara
