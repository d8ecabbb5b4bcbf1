#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zeplara {

// What the game asked the share sheet to offer.
struct ShareRequest {
    std::string text;       // the message, with the store link in it
    std::string title;      // the share sheet's title
    std::string imagePath;  // one picture file to attach
};

// One request to open a page: the address asked for and whether a browser took it.
struct OpenRequest {
    std::string address;
    bool opened = false;
};

// The machine's services the game asks for by name: a browser, the share sheet, the application
// identifier and data folder, and quitting. Each backend supplies the two platform actions;
// the checks and the memory of the last request are shared. Main thread only.
class PlatformServices {
public:
    // `applicationId` comes from the settings; `dataFolder` is where the game keeps its files.
    PlatformServices(std::string applicationId, std::filesystem::path dataFolder);
    virtual ~PlatformServices() = default;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Opens an http:// or https:// address in the browser; anything else is refused with a log
    // warning. Returns false when refused or when the platform could not open it.
    bool openUrl(const std::string& url);
    // Where the game's store page is, and the one scheme besides http(s) that the phone's store
    // answers to ("market" for "market://details?id=..."); both come from the deployment.
    void configureStorePage(std::string link, std::string storeScheme);
    // Opens the configured store page when it is an http(s) address or an address of the
    // configured store scheme; anything else is refused with a log warning. False when refused.
    bool openStorePage();
    const std::string& storeLink() const { return storeLink_; }
    // Offers the text, the title and one image file to share; failures are logged, not returned.
    void share(const std::string& text, const std::string& title, const std::string& imagePath);
    // Offers one file (a kept replay) to a share sheet that takes files. False when this platform
    // has none, or it cannot take this file: the caller then tells the player where it lies.
    bool shareFile(const std::string& path, const std::string& title);
    // The application identifier, e.g. "com.zeplara.game".
    const std::string& applicationId() const { return applicationId_; }
    // The folder of the save store, logs and shared pictures.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Asks the main loop to end after the current frame (it flushes the store on the way out).
    void requestQuit() { quitRequested_ = true; }
    // True once a quit was asked for.
    bool quitRequested() const { return quitRequested_; }
    // Called once the main loop has ended after a quit. A desktop process simply exits; a
    // browser page has no application to close and would otherwise freeze on its last frame.
    virtual void quitFinished() {}

    // The last address accepted by openUrl, if any.
    const std::optional<std::string>& lastOpenedUrl() const { return lastOpenedUrl_; }
    // How many pages were asked for so far, opened or not, and the last such request: a screen
    // tells the player when the page did not open.
    int openRequests() const { return openRequests_; }
    const std::optional<OpenRequest>& lastOpenRequest() const { return lastOpenRequest_; }
    // The last share request, if any.
    const std::optional<ShareRequest>& lastShare() const { return lastShare_; }
    // The file of the last shareFile request, if any.
    const std::optional<std::string>& lastSharedFile() const { return lastSharedFile_; }

protected:
    // Hands a checked address to the platform's browser; false if it failed.
    virtual bool launchUrl(const std::string& url) = 0;
    // Hands a share request to the platform.
    virtual void deliverShare(const ShareRequest& request) = 0;
    // Hands a file to the platform's share sheet; false (the default) where none takes files.
    virtual bool deliverFile(const std::string& path, const std::string& title) { return false; }

private:
    bool record(const std::string& address, bool opened);

    std::string applicationId_;
    std::filesystem::path dataFolder_;
    std::string storeLink_;
    std::string storeScheme_;
    bool quitRequested_ = false;
    std::optional<std::string> lastOpenedUrl_;
    int openRequests_ = 0;
    std::optional<OpenRequest> lastOpenRequest_;
    std::optional<ShareRequest> lastShare_;
    std::optional<std::string> lastSharedFile_;
};

}  // namespace zeplara
