#include "app/ReplayKeeper.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <system_error>

#include "app/GameRun.h"
#include "app/ReplayStorage.h"
#include "level/CanvasController.h"
#include "level/ReplayWatchPanel.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/DataFolder.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

namespace {

// The keys a script names, as recorded; others (F11) are the window's, not the game's.
const char* keyName(Key key) {
    switch (key) {
        case Key::Left:
            return "left";
        case Key::Right:
            return "right";
        case Key::Up:
            return "up";
        case Key::Space:
            return "power";
        case Key::Escape:
            return "escape";
        case Key::Enter:
            return "enter";
        case Key::Down:
            return "down";
        case Key::Tab:
            return "tab";
        case Key::Backspace:
            return "backspace";
        // A pad's Start pauses and resumes: the run depends on it as on the pause button.
        case Key::Pause:
            return "pause";
        default:
            return nullptr;
    }
}

// The level's scenes are named after their number; the tutorial and the labs keep no replay.
constexpr int KEPT_LEVELS = Globals::numberOfLevels - 1;

CanvasController* hudOf(Engine& engine) {
    for (GameObject* object : engine.allObjects()) {
        if (!object->activeInTree()) continue;
        if (auto* hud = object->getComponent<CanvasController>()) return hud;
    }
    return nullptr;
}

}  // namespace

ReplayKeeper::ReplayKeeper(Engine& engine, const std::filesystem::path& dataFolder)
    : engine_(engine), folder_(dataFolder / "replays") {}

ReplayKeeper::~ReplayKeeper() {
    if (watching_) endWatch();
    if (engine_.input().observer() == this) engine_.input().setObserver(nullptr);
    if (engine_.service<ReplayShelf>() == this) engine_.setService<ReplayShelf>(nullptr);
    engine_.setSceneSwitchObserver(nullptr);
}

void ReplayKeeper::install() {
    engine_.input().setObserver(this);
    engine_.setService<ReplayShelf>(this);
    engine_.setSceneSwitchObserver([this](int buildIndex) { sceneSwitching(buildIndex); });
}

const std::string& ReplayKeeper::content(const std::string& scene) {
    // Hashed once per level and process: the content does not change while the game runs.
    static std::mutex guard;
    static std::map<std::string, std::string> known;
    const std::lock_guard<std::mutex> lock(guard);
    const int index = engine_.sceneIndex(scene);
    const std::string file = index < 0 ? scene : engine_.buildList()[static_cast<std::size_t>(index)].file;
    const std::string key = engine_.contentDir() + '\n' + file;
    auto found = known.find(key);
    if (found == known.end()) found = known.emplace(key, contentFingerprint(engine_.contentDir(), file)).first;
    return found->second;
}

std::string ReplayKeeper::sceneOfLevel(int levelIndex) const {
    if (levelIndex < 0 || levelIndex >= KEPT_LEVELS) return "";
    const int index = engine_.sceneIndex(GameController::FIRST_LEVEL_SCENE) + levelIndex;
    if (index < 0 || index >= static_cast<int>(engine_.buildList().size())) return "";
    const std::string& name = engine_.buildList()[static_cast<std::size_t>(index)].name;
    // The name becomes a file name in the data folder: one that could reach outside it (a
    // content folder's "../x") or is not plain keeps no replays.
    const bool plain =
        !name.empty() && name.size() <= 64 && name[0] != '.' && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        });
    return plain ? name : "";
}

bool ReplayKeeper::isLevelScene(int buildIndex) const {
    const int levelIndex = buildIndex - engine_.sceneIndex(GameController::FIRST_LEVEL_SCENE);
    return !sceneOfLevel(levelIndex).empty();
}

std::filesystem::path ReplayKeeper::replayFile(const std::string& scene) const { return folder_ / (scene + ".txt"); }

bool ReplayKeeper::hasReplay(int levelIndex) const {
    const std::string scene = sceneOfLevel(levelIndex);
    std::error_code error;
    return !scene.empty() && std::filesystem::exists(replayFile(scene), error);
}

void ReplayKeeper::beforeFrame(long long frame) {
    frame_ = frame;
    if (watching_) {
        Input& keys = engine_.input();
        // The back key leaves the replay; no other key of the viewer's reaches the level.
        if (keys.pressedThisFrame(Key::Escape)) closeWatch();
        keys.copyKeysFrom(watchKeys_);
        if (!panelMade_) makePanel();
        const long long step = frame - watchStart_;
        const auto& events = watchScript_.events();
        while (!watchBroken_ && nextEvent_ < events.size() && events[nextEvent_].step <= step) {
            std::string why;
            if (!applyInputEvent(engine_, events[nextEvent_++], why)) {
                watchBroken_ = true;
                tellViewer("This replay no longer plays as it was recorded (" + why + ").");
            }
        }
    }
    insideFrame_ = true;
}

void ReplayKeeper::afterFrame() {
    insideFrame_ = false;
    // What comes in before the next frame belongs to it.
    ++frame_;
    if (watching_) watchKeys_.copyKeysFrom(engine_.input());
}

void ReplayKeeper::note(InputEvent event) {
    if (!recording_ || insideFrame_ || watching_) return;
    event.step = frame_ - startFrame_;
    events_.push_back(std::move(event));
}

void ReplayKeeper::keyChanged(Key key, bool down) {
    const char* name = keyName(key);
    if (!name) return;
    InputEvent event;
    event.kind = down ? InputEvent::Kind::Press : InputEvent::Kind::Release;
    event.control = name;
    note(event);
}

void ReplayKeeper::buttonGesture(const GameObject& button, ButtonGesture gesture) {
    if (!recording_ || insideFrame_ || watching_) return;
    const long long step = frame_ - startFrame_;
    const std::string path = button.path();
    const auto isLast = [&](InputEvent::Kind kind, std::size_t back) {
        if (events_.size() < back) return false;
        const InputEvent& event = events_[events_.size() - back];
        return event.kind == kind && event.step == step && event.path == path;
    };
    InputEvent event;
    event.path = path;
    switch (gesture) {
        case ButtonGesture::Press:
            event.kind = InputEvent::Kind::Down;
            break;
        case ButtonGesture::Release:
            event.kind = InputEvent::Kind::Up;
            break;
        case ButtonGesture::Click:
            // A tap within one frame is a click, as a script writes it; a release over the button
            // after a hold is the release that clicks.
            if (isLast(InputEvent::Kind::Up, 1) && isLast(InputEvent::Kind::Down, 2)) {
                events_.pop_back();
                events_.back().kind = InputEvent::Kind::Click;
                return;
            }
            if (isLast(InputEvent::Kind::Up, 1)) {
                events_.back().kind = InputEvent::Kind::UpClick;
                return;
            }
            event.kind = InputEvent::Kind::Click;
            break;
    }
    note(event);
}

void ReplayKeeper::backgroundPaused() {
    InputEvent event;
    event.kind = InputEvent::Kind::Pause;
    note(event);
}

void ReplayKeeper::sceneSwitching(int buildIndex) {
    // The popup is opened again only on the level select the close leads to.
    if (buildIndex != engine_.sceneIndex(GameController::SELECT_LEVEL_SCENE)) reopenLevel_ = -1;
    if (watching_) endWatch();
    if (recording_) finishRecording();
    if (pendingWatch_ >= 0 && pendingWatch_ == buildIndex) {
        startWatch();
        return;
    }
    pendingWatch_ = -1;
    if (isLevelScene(buildIndex)) startRecording(buildIndex);
}

void ReplayKeeper::startRecording(int buildIndex) {
    recording_ = true;
    events_.clear();
    // A load within a frame takes effect at its end: the level's first frame is the next one.
    startFrame_ = insideFrame_ ? frame_ + 1 : frame_;
    moneyAtStart_ = GameStatus::getMoneyAmount();
    header_ = ReplayHeader();
    header_.scene = engine_.buildList()[static_cast<std::size_t>(buildIndex)].name;
    // Worked out as the level loads, where the time goes unnoticed, not in the frame of the win.
    header_.content = content(header_.scene);
    header_.seed = engine_.random().state();
    header_.carried = engine_.time().carriedSeconds();
    header_.timeScale = engine_.time().timeScale();
    header_.difficulty = GameStatus::getGameDifficulty();
    header_.speed = GameStatus::getGameSpeed();
    const std::vector<bool> owned = GameStatus::ownedUpgrades();
    for (std::size_t i = 0; i < owned.size(); ++i) {
        if (owned[i]) header_.upgrades.push_back(static_cast<int>(i));
    }
    for (int i = 0; i < Globals::numberOfHints; ++i) {
        if (GameStatus::getShownHint(i)) header_.hints.push_back(i);
    }
}

void ReplayKeeper::finishRecording() {
    recording_ = false;
    // Only a level left through its end panel was won; the frame that left it is not kept.
    CanvasController* hud = hudOf(engine_);
    if (!hud || !hud->endGamePanel || !hud->endGamePanel->activeInTree()) return;
    header_.frames = frame_ - startFrame_;
    if (header_.frames <= 0) return;
    while (!events_.empty() && events_.back().step >= header_.frames) events_.pop_back();
    header_.stars = GameStatus::getLevelStarsCollected();
    header_.money = std::max(0, GameStatus::getMoneyAmount() - moneyAtStart_);
    header_.version = gameVersion();
    const std::filesystem::path file = replayFile(header_.scene);
    ReplayHeader kept;
    InputScript keptScript;
    std::string why;
    // A kept replay this game cannot play is worth nothing beside a new win.
    if (readReplay(file, kept, keptScript, why) && replayMismatch(kept, kept.scene, header_.content).empty() &&
        !betterRun({header_.stars, header_.money, header_.frames}, {kept.stars, kept.money, kept.frames})) {
        return;
    }
    if (!writeWholeFile(file, replayText(header_, events_), why)) {
        Log::warning("replay: the won run of " + header_.scene + " is not kept: " + why);
        return;
    }
    keptReplayWritten();
    Log::info("replay: kept the won run of " + header_.scene + " in " + printablePath(file.string()));
}

std::string ReplayKeeper::watch(int levelIndex) {
    const std::string scene = sceneOfLevel(levelIndex);
    if (scene.empty()) return "There is no replay of this level.";
    const std::filesystem::path file = replayFile(scene);
    std::string why;
    InputScript script;
    ReplayHeader header;
    if (!readReplay(file, header, script, why)) {
        Log::warning("replay: " + why);
        return "The replay cannot be played: " + why;
    }
    const std::string mismatch = replayMismatch(header, scene, content(scene));
    if (!mismatch.empty()) return mismatch;
    nextHeader_ = header;
    nextScript_ = script;
    nextFile_ = file;
    nextLevel_ = levelIndex;
    pendingWatch_ = engine_.sceneIndex(scene);
    engine_.loadScene(scene);
    return "";
}

void ReplayKeeper::startWatch() {
    pendingWatch_ = -1;
    watched_ = nextHeader_;
    watchScript_ = nextScript_;
    watchedFile_ = nextFile_;
    watchedLevel_ = nextLevel_;
    // The level plays on a store of its own: what it pays and saves goes nowhere, and it reads
    // the game state the recorded run had.
    playerStore_ = engine_.service<KeyValueStore>();
    playerAnalytics_ = engine_.service<Analytics>();
    watchFolder_ = std::make_unique<TemporaryDataFolder>();
    watchStore_ = std::make_unique<KeyValueStore>(watchFolder_->path() / "watch.db");
    engine_.setService<KeyValueStore>(watchStore_.get());
    engine_.setService<Analytics>(nullptr);
    GameStatus::setGameDifficulty(watched_.difficulty);
    GameStatus::setGameSpeed(watched_.speed);
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) GameStatus::setUnlockedUpgrade(i, false);
    for (const int index : watched_.upgrades) GameStatus::setUnlockedUpgrade(index, true);
    for (int i = 0; i < Globals::numberOfHints; ++i) GameStatus::setShownHint(i, false);
    for (const int index : watched_.hints) GameStatus::setShownHint(index, true);
    GameSaveController::SaveGame(engine_);
    engine_.random().setSeed(watched_.seed);
    engine_.time().setCarriedSeconds(watched_.carried);
    engine_.time().setTimeScale(watched_.timeScale);
    watchKeys_.copyKeysFrom(Input());
    engine_.input().copyKeysFrom(Input());
    watching_ = true;
    watchBroken_ = false;
    nextEvent_ = 0;
    watchStart_ = insideFrame_ ? frame_ + 1 : frame_;
    panelMade_ = false;
    panel_ = Handle<GameObject>();
}

void ReplayKeeper::endWatch() {
    watching_ = false;
    engine_.setService<KeyValueStore>(playerStore_);
    engine_.setService<Analytics>(playerAnalytics_);
    watchStore_.reset();
    watchFolder_.reset();
    // The player's own state again, as the store holds it.
    GameSaveController::LoadGame(engine_);
    engine_.input().copyKeysFrom(Input());
    panel_ = Handle<GameObject>();
}

void ReplayKeeper::makePanel() {
    panelMade_ = true;
    GameObject* made = engine_.instantiate(engine_.findTemplate(REPLAY_WATCH_TEMPLATE), {0.0f, 0.0f, 0.0f});
    if (!made) {
        Log::warning("replay: the watch screen's template " + std::string(REPLAY_WATCH_TEMPLATE) + " is missing");
        return;
    }
    panel_ = made->handle();
}

void ReplayKeeper::tellViewer(const std::string& message) {
    Log::warning("replay: " + message);
    GameObject* panel = panel_.get();
    if (auto* shown = panel ? panel->getComponent<ReplayWatchPanel>() : nullptr) shown->showNote(message);
}

void ReplayKeeper::closeWatch() {
    if (!watching_) return;
    reopenLevel_ = watchedLevel_;
    GameController::goToScene(engine_, GameController::SELECT_LEVEL_SCENE);
}

int ReplayKeeper::takeLevelToReopen() {
    const int level = reopenLevel_;
    reopenLevel_ = -1;
    return level;
}

std::string ReplayKeeper::shareWatched() {
    if (!watching_) return "";
    PlatformServices* platform = playerStore_ ? engine_.service<PlatformServices>() : nullptr;
    if (platform && platform->shareFile(watchedFile_.string(), "A Zeplara replay of " + watched_.scene)) return "";
    return "This replay is kept in " + printablePath(watchedFile_.string());
}

}  // namespace zeplara
