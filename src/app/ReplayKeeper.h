#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ReplayFile.h"
#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "state/ReplayShelf.h"

namespace zeplara {

class Analytics;
class Engine;
class GameObject;
class KeyValueStore;
class TemporaryDataFolder;

// Keeps the best won run of each level as the input it was, and plays one back on request.
//
// Recording: from a level's first frame to the frame it is left, every key and button gesture
// given from outside a frame (the player's, a script's, the bot's) is noted by game frame, with
// what the level depended on as it began. Left won and better than the kept run, it replaces it.
//
// Watching: the level's scene loads as it began in the recording, on a store and without
// analytics of its own, so nothing of it is paid, saved or sent; the viewer's keys and touches
// do not reach the level, and the replay's own events are fed in by frame.
class ReplayKeeper final : public InputObserver, public ReplayShelf {
public:
    // Replays are kept in `dataFolder`/replays, one file per level.
    ReplayKeeper(Engine& engine, const std::filesystem::path& dataFolder);
    ~ReplayKeeper() override;
    ReplayKeeper(const ReplayKeeper&) = delete;
    ReplayKeeper& operator=(const ReplayKeeper&) = delete;

    // Starts listening to the engine's input and scene loads and offers the shelf as a service.
    void install();
    // Around game frame `frame`: before it, a watched replay's events due are fed in (one that no
    // longer applies stops the replay with a note on the watch screen).
    void beforeFrame(long long frame);
    void afterFrame();
    // The game went to the background and opened a level's pause menu.
    void backgroundPaused();

    // Where the level scene `scene`'s replay is kept.
    std::filesystem::path replayFile(const std::string& scene) const;

    bool hasReplay(int levelIndex) const override;
    std::string watch(int levelIndex) override;
    bool watching() const override { return watching_; }
    void closeWatch() override;
    int takeLevelToReopen() override;
    std::string shareWatched() override;

    void keyChanged(Key key, bool down) override;
    void buttonGesture(const GameObject& button, ButtonGesture gesture) override;

private:
    // The scene a level index is played in; empty for none.
    std::string sceneOfLevel(int levelIndex) const;
    bool isLevelScene(int buildIndex) const;
    void sceneSwitching(int buildIndex);
    void startRecording(int buildIndex);
    void finishRecording();
    void note(InputEvent event);
    void startWatch();
    void endWatch();
    void makePanel();
    void tellViewer(const std::string& message);
    // The fingerprint of the content the level scene `scene` plays on.
    const std::string& content(const std::string& scene);

    Engine& engine_;
    std::filesystem::path folder_;
    long long frame_ = 0;
    bool insideFrame_ = false;

    bool recording_ = false;
    ReplayHeader header_;
    long long startFrame_ = 0;
    int moneyAtStart_ = 0;
    std::vector<InputEvent> events_;

    int pendingWatch_ = -1;  // the build index of the scene to watch once it loads
    int nextLevel_ = -1;
    int watchedLevel_ = -1;
    int reopenLevel_ = -1;
    ReplayHeader nextHeader_;
    InputScript nextScript_;
    std::filesystem::path nextFile_;
    bool watching_ = false;
    ReplayHeader watched_;
    InputScript watchScript_;
    std::filesystem::path watchedFile_;
    std::size_t nextEvent_ = 0;
    long long watchStart_ = 0;
    bool watchBroken_ = false;
    Input watchKeys_;
    Handle<GameObject> panel_;
    bool panelMade_ = false;
    std::unique_ptr<TemporaryDataFolder> watchFolder_;
    std::unique_ptr<KeyValueStore> watchStore_;
    KeyValueStore* playerStore_ = nullptr;
    Analytics* playerAnalytics_ = nullptr;
};

}  // namespace zeplara
