// zeplara-progress: the economy as a player lives it. From a first run the bot plays through the
// real menus (title, level select, shop, level) by one rule: at the level select it buys the next
// level as soon as it can; in the shop it buys the cheapest upgrade it may with the money beyond
// the next level's price (all of it once every level is owned); otherwise it replays the owned
// level that pays best. Every play counts, won or lost; the tutorial does not. It prints the plays
// it took to own every level and every upgrade, for the normal and the easy difficulty, draws the
// money curve as a PNG, and measures the bot's win rate per level over 20 seeds.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/BotRun.h"
#include "app/Runner.h"
#include "bot/Bot.h"
#include "level/CanvasController.h"
#include "menus/SelectLevelController.h"
#include "menus/Upgrades.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/services/DataFolder.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {
namespace {

constexpr int LEVELS = 15;
// A play longer than this is given up (a player would not sit through more).
constexpr int PLAY_FRAMES = 9000;
// Menu clicks come at a player's pace, which also lets slides and popups settle.
constexpr int MENU_PAUSE = 12;

struct Options {
    std::vector<int> difficulties{1, 0};
    bool levelsOnly = false;
    bool winRate = true;
    int seeds = 20;
    int maxPlays = 250;
    std::string plotFile = "progress.png";
};

// One play of a level in the career.
struct Play {
    int level = 0;
    bool won = false;
    int money = 0;  // after the play
    int levelsOwned = 0;
    int upgradesOwned = 0;
};

int levelsOwned() {
    int n = 0;
    for (int i = 0; i < LEVELS; ++i) n += GameStatus::getUnlockedLevel(i) ? 1 : 0;
    return n;
}

int upgradesOwned() {
    int n = 0;
    for (const bool owned : GameStatus::ownedUpgrades()) n += owned ? 1 : 0;
    return n;
}

// The button at `path` when a player could press it now.
GameObject* pressable(Engine& engine, const std::string& path) {
    GameObject* object = engine.findObject(path);
    if (!object || !object->activeInTree()) return nullptr;
    const UIButton* button = object->getComponent<UIButton>();
    if (!button || !button->enabled() || !button->interactable) return nullptr;
    return object;
}

std::string buttonText(GameObject* button) {
    for (const UIText* text : button->getComponentsInChildren<UIText>()) {
        if (text->isActiveAndEnabled() && !text->text.empty()) return text->text;
    }
    return {};
}

class Career final {
public:
    Career(int difficulty, const Options& options) : difficulty_(difficulty), options_(options) {}

    bool run();
    const std::vector<Play>& plays() const { return plays_; }
    // The plays and then what was owned at the end, for the plot.
    std::vector<Play> curve() const {
        std::vector<Play> out = plays_;
        out.push_back(finalState_);
        return out;
    }
    int playsToLevels() const { return playsToLevels_; }
    int playsToUpgrades() const { return playsToUpgrades_; }
    const std::string& error() const { return error_; }

private:
    bool click(Engine& engine, const std::string& path);
    void atLevelSelect(Engine& engine);
    void inShop(Engine& engine);
    void inLevel(Engine& engine);
    int nextLevel() const;
    int nextLevelCost() const;
    int bestLevel() const;
    void noteOwnership();

    int difficulty_;
    Options options_;
    std::vector<Play> plays_;
    int playsToLevels_ = -1;
    int playsToUpgrades_ = -1;
    std::string error_;
    int wait_ = 0;
    std::vector<int> levelCosts_ = std::vector<int>(LEVELS, 0);
    // Money each level paid per play so far, to pick the one that pays best.
    std::map<int, std::pair<long long, int>> paid_;
    std::unique_ptr<Bot> bot_;
    std::string lastScene_;
    int playingLevel_ = -1;
    int moneyBeforePlay_ = 0;
    int framesInScene_ = 0;
    int shopPending_ = -1;
    std::vector<bool> shopTried_;
    Play finalState_;
};

bool Career::click(Engine& engine, const std::string& path) {
    GameObject* button = pressable(engine, path);
    if (!button) return false;
    std::string why;
    if (!clickScripted(engine, path, why)) {
        error_ = "click '" + path + "': " + why;
        return false;
    }
    wait_ = MENU_PAUSE;
    return true;
}

int Career::nextLevel() const {
    for (int i = 0; i < LEVELS; ++i) {
        if (!GameStatus::getUnlockedLevel(i)) return i;
    }
    return -1;
}

int Career::nextLevelCost() const {
    const int next = nextLevel();
    return next < 0 ? 0 : levelCosts_[static_cast<size_t>(next)];
}

int Career::bestLevel() const {
    int best = 0;
    double bestPay = -1.0;
    for (int i = 0; i < LEVELS; ++i) {
        if (!GameStatus::getUnlockedLevel(i)) continue;
        const auto found = paid_.find(i);
        // A level not yet played is tried once: its pay is not known.
        if (found == paid_.end()) return i;
        const double pay = static_cast<double>(found->second.first) / found->second.second;
        if (pay > bestPay) {
            bestPay = pay;
            best = i;
        }
    }
    return best;
}

void Career::noteOwnership() {
    const int count = static_cast<int>(plays_.size());
    if (playsToLevels_ < 0 && levelsOwned() == LEVELS) playsToLevels_ = count;
    if (playsToUpgrades_ < 0 && upgradesOwned() == Globals::numberOfUpgrades) playsToUpgrades_ = count;
}

void Career::atLevelSelect(Engine& engine) {
    if (click(engine, "Canvas/HintPanel/Panel/OkButton")) return;
    for (const char* popup : {"Canvas/RateOurGame1/Panel/Close", "Canvas/RateOurGame2/Panel/Close",
                              "Canvas/RateOurGame3/Panel/Close", "Canvas/SendOpinion/Panel/Close"}) {
        if (click(engine, popup)) return;
    }
    SelectLevelController* select = nullptr;
    for (GameObject* object : engine.allObjects()) {
        if ((select = object->getComponent<SelectLevelController>())) break;
    }
    if (!select) return;
    const auto& records = select->levelRecords();
    for (size_t i = 0; i < records.size() && i < levelCosts_.size(); ++i) levelCosts_[i] = records[i].cost;
    noteOwnership();
    const int next = nextLevel();
    const bool buying = next >= 0 && GameStatus::getMoneyAmount() >= nextLevelCost();
    const int target = buying ? next : bestLevel();
    if (GameObject* action = pressable(engine, "Canvas/LevelPopup/Panel/ActionButton")) {
        if (select->chosenLevel() == target) {
            click(engine, "Canvas/LevelPopup/Panel/ActionButton");
            if (buttonText(action) == "Next") playingLevel_ = target;
            return;
        }
    }
    if (click(engine, "Canvas/LevelPopup/Panel/Close")) return;
    if (select->slideCounter() > 0) return;
    const int page = target / SelectLevelController::SLOTS_PER_PAGE;
    if (select->page() < page) {
        click(engine, "Canvas/RightArrow");
        return;
    }
    if (select->page() > page) {
        click(engine, "Canvas/LeftArrow");
        return;
    }
    click(engine, "Canvas/Slot" + std::to_string(target % SelectLevelController::SLOTS_PER_PAGE));
}

void Career::inShop(Engine& engine) {
    if (click(engine, "Canvas/HintForPlayer/Panel/CloseButton")) return;
    if (shopTried_.empty()) shopTried_.assign(Globals::numberOfUpgrades, false);
    if (pressable(engine, "Canvas/Popup/Panel/CloseButton")) {
        if (shopPending_ >= 0 && click(engine, "Canvas/Popup/Panel/BuyUpgradeButton")) {
            shopPending_ = -1;
            return;
        }
        shopPending_ = -1;
        click(engine, "Canvas/Popup/Panel/CloseButton");
        return;
    }
    const bool allLevels = nextLevel() < 0;
    const int budget = GameStatus::getMoneyAmount() - (allLevels ? 0 : nextLevelCost());
    const std::vector<bool> owned = GameStatus::ownedUpgrades();
    int cheapest = -1;
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) {
        if (owned[static_cast<size_t>(i)] || shopTried_[static_cast<size_t>(i)]) continue;
        const int cost = Upgrades::upgrades[static_cast<size_t>(i)].cost;
        if (cheapest < 0 || cost < Upgrades::upgrades[static_cast<size_t>(cheapest)].cost) cheapest = i;
    }
    if (cheapest >= 0 && Upgrades::upgrades[static_cast<size_t>(cheapest)].cost <= budget) {
        // A slot not open yet is tried once per visit; the popup tells whether it can be bought.
        shopTried_[static_cast<size_t>(cheapest)] = true;
        if (click(engine, "Canvas/Slots/Slot" + std::to_string(cheapest))) shopPending_ = cheapest;
        return;
    }
    noteOwnership();
    if (options_.levelsOnly || playsToUpgrades_ < 0 || nextLevel() >= 0) {
        if (click(engine, "Canvas/PlayButton")) {
            shopTried_.clear();
            moneyBeforePlay_ = GameStatus::getMoneyAmount();
        }
    }
}

void Career::inLevel(Engine& engine) {
    if (!bot_) {
        bot_ = std::make_unique<Bot>();
        bot_->leaveLostLevels(PLAY_FRAMES);
        moneyBeforePlay_ = GameStatus::getMoneyAmount();
    }
    // A scene without a level's HUD cannot be left from inside: the player closes the game and
    // starts it again at the level select.
    if (framesInScene_ > 100 && !bot_->finished() && !engine.findObject("LevelController/HUD")) {
        bot_->leaveLostLevels(1);
        GameController::goToScene(GameController::SELECT_LEVEL_SCENE);
        Play play;
        play.level = playingLevel_;
        play.money = GameStatus::getMoneyAmount();
        play.levelsOwned = levelsOwned();
        play.upgradesOwned = upgradesOwned();
        plays_.push_back(play);
        paid_[playingLevel_].second += 1;
        bot_.reset();
        return;
    }
    for (const BotAction& action : bot_->act(engine)) {
        const InputEvent event = inputEventOf(action);
        if (!applyInputEvent(engine, event, error_)) return;
    }
}

bool Career::run() {
    GameStatus::resetForTests();
    TemporaryDataFolder data;
    RunOptions run;
    run.scene = GameController::TITLE_SCENE;
    run.dataDir = data.path().string();
    run.difficulty = difficulty_;
    run.contentDir = ZEPLARA_CONTENT_DIR;
    HeadlessRunner runner(run);
    if (!runner.start()) {
        error_ = runner.error();
        return false;
    }
    const auto closing = [this] {
        // The plot's last point: what is owned once the last play's money is spent.
        Play end;
        end.level = -1;
        end.money = GameStatus::getMoneyAmount();
        end.levelsOwned = levelsOwned();
        end.upgradesOwned = upgradesOwned();
        finalState_ = end;
    };
    const long long frameCap = static_cast<long long>(options_.maxPlays) * (PLAY_FRAMES + 3000);
    for (long long frame = 0; frame < frameCap; ++frame) {
        Engine& engine = runner.engine();
        const std::string scene = engine.activeSceneName();
        if (scene != lastScene_) {
            // A play ends when its level is left, for whatever reason.
            if (bot_ && lastScene_.rfind("Level_", 0) == 0) {
                Play play;
                play.level = playingLevel_;
                play.won = bot_->won();
                play.money = GameStatus::getMoneyAmount();
                play.levelsOwned = levelsOwned();
                play.upgradesOwned = upgradesOwned();
                plays_.push_back(play);
                auto& pay = paid_[playingLevel_];
                pay.first += play.money - moneyBeforePlay_;
                pay.second += 1;
            }
            if (bot_ && lastScene_ == GameController::TUTORIAL_SCENE) bot_.reset();
            if (scene.rfind("Level_", 0) == 0 || scene == GameController::TUTORIAL_SCENE) bot_.reset();
            lastScene_ = scene;
            framesInScene_ = 0;
            wait_ = MENU_PAUSE;
            noteOwnership();
            if (static_cast<int>(plays_.size()) >= options_.maxPlays) break;
            if (playsToLevels_ >= 0 && (options_.levelsOnly || playsToUpgrades_ >= 0)) break;
        }
        closing();
        ++framesInScene_;
        if (!error_.empty()) return false;
        if (scene.rfind("Level_", 0) == 0 || scene == GameController::TUTORIAL_SCENE) {
            inLevel(engine);
        } else if (wait_ > 0) {
            --wait_;
        } else if (scene == GameController::TITLE_SCENE) {
            click(engine, "Canvas/PlayButton");
        } else if (scene == GameController::SELECT_LEVEL_SCENE) {
            atLevelSelect(engine);
        } else if (scene == GameController::UPGRADES_SCENE) {
            inShop(engine);
        } else {
            GameController::goToScene(GameController::SELECT_LEVEL_SCENE);
            wait_ = MENU_PAUSE;
        }
        if (!runner.advance()) {
            error_ = runner.error();
            return false;
        }
    }
    return true;
}

// A small line chart: plays across, money (blue), owned levels (green) and upgrades (orange) up.
bool drawPlot(const std::vector<std::pair<std::string, std::vector<Play>>>& careers, const std::string& file) {
    constexpr int W = 720;
    constexpr int H = 400;
    constexpr int M = 30;
    std::vector<uint32_t> pixels(static_cast<size_t>(W * H), 0xFFFFFFFFu);
    const auto put = [&](int x, int y, uint32_t colour) {
        if (x >= 0 && x < W && y >= 0 && y < H) pixels[static_cast<size_t>(y * W + x)] = colour;
    };
    const auto line = [&](int x0, int y0, int x1, int y1, uint32_t colour) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / steps;
            const int y = y0 + (y1 - y0) * i / steps;
            put(x, y, colour);
            put(x, y + 1, colour);
        }
    };
    size_t maxPlays = 1;
    int maxMoney = 1;
    for (const auto& [name, plays] : careers) {
        maxPlays = std::max(maxPlays, plays.size());
        for (const Play& p : plays) maxMoney = std::max(maxMoney, p.money);
    }
    const uint32_t axis = 0xFF404040u;
    line(M, H - M, W - M, H - M, axis);
    line(M, M, M, H - M, axis);
    for (size_t i = 0; i <= maxPlays; i += 10) {
        const int x = M + static_cast<int>((W - 2 * M) * i / maxPlays);
        line(x, H - M, x, H - M + 6, axis);
    }
    // Colours as ARGB: the first career in full colour, the second lighter.
    const uint32_t colours[2][3] = {{0xFF1F5FD0u, 0xFF20A040u, 0xFFE08020u}, {0xFF9DB8EEu, 0xFF9EDBAEu, 0xFFF2C38Fu}};
    for (size_t c = 0; c < careers.size() && c < 2; ++c) {
        const std::vector<Play>& plays = careers[c].second;
        int px = M, py[3] = {H - M, H - M, H - M};
        for (size_t i = 0; i < plays.size(); ++i) {
            const int x = M + static_cast<int>((W - 2 * M) * (i + 1) / maxPlays);
            const int ys[3] = {H - M - (H - 2 * M) * plays[i].money / maxMoney,
                               H - M - (H - 2 * M) * plays[i].levelsOwned / LEVELS,
                               H - M - (H - 2 * M) * plays[i].upgradesOwned / Globals::numberOfUpgrades};
            for (int k = 0; k < 3; ++k) {
                line(px, py[k], x, ys[k], colours[c][k]);
                py[k] = ys[k];
            }
            px = x;
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), W, H, 32, W * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

struct Rate {
    int wins = 0;
    long long winFrames = 0;
};

// The bot alone on one level, seeds 1 to `seeds`, each from a first run on the normal difficulty.
Rate winRate(const std::string& scene, int seeds) {
    Rate rate;
    for (int seed = 1; seed <= seeds; ++seed) {
        GameStatus::resetForTests();
        TemporaryDataFolder data;
        RunOptions run;
        run.scene = scene;
        run.seed = static_cast<uint64_t>(seed);
        run.steps = PLAY_FRAMES;
        run.bot = true;
        run.dataDir = data.path().string();
        run.contentDir = ZEPLARA_CONTENT_DIR;
        HeadlessRunner runner(run);
        if (!runner.run()) continue;
        if (runner.engine().activeSceneName() == GameController::SELECT_LEVEL_SCENE && runner.framesRun() < PLAY_FRAMES) {
            ++rate.wins;
            rate.winFrames += runner.framesRun();
        }
    }
    return rate;
}

const char* USAGE =
    "Usage: zeplara-progress [--difficulty normal|easy] [--levels-only] [--no-win-rate] [--seeds N]\n"
    "                        [--max-plays N] [--plot FILE.png]\n";

}  // namespace
}  // namespace zeplara

int main(int argc, char** argv) {
    using namespace zeplara;
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--difficulty" && hasValue) {
            const std::string value = argv[++i];
            if (value != "normal" && value != "easy") return std::fprintf(stderr, "%s", USAGE), 2;
            options.difficulties = {value == "normal" ? 1 : 0};
        } else if (arg == "--levels-only") {
            options.levelsOnly = true;
        } else if (arg == "--no-win-rate") {
            options.winRate = false;
        } else if ((arg == "--seeds" || arg == "--max-plays") && hasValue) {
            const int value = std::atoi(argv[++i]);
            if (value <= 0 || value > 10000) return std::fprintf(stderr, "%s", USAGE), 2;
            (arg == "--seeds" ? options.seeds : options.maxPlays) = value;
        } else if (arg == "--plot" && hasValue) {
            options.plotFile = argv[++i];
        } else {
            std::fprintf(stderr, "%s", USAGE);
            return 2;
        }
    }
    std::vector<std::pair<std::string, std::vector<Play>>> careers;
    bool allLevels = true;
    for (const int difficulty : options.difficulties) {
        const char* name = difficulty == 1 ? "normal" : "easy";
        Career career(difficulty, options);
        if (!career.run()) {
            std::fprintf(stderr, "zeplara-progress: %s: %s\n", name, career.error().c_str());
            return 1;
        }
        int wins = 0;
        for (const Play& p : career.plays()) wins += p.won ? 1 : 0;
        const int money = career.plays().empty() ? 0 : career.plays().back().money;
        std::printf("progress %s: %zu plays (%d won), money at the end %d\n", name, career.plays().size(), wins, money);
        if (career.playsToLevels() >= 0) std::printf("progress %s: every level owned after %d plays\n", name, career.playsToLevels());
        else std::printf("progress %s: not every level owned (%d of %d)\n", name, levelsOwned(), LEVELS);
        allLevels = allLevels && career.playsToLevels() >= 0;
        if (!options.levelsOnly) {
            if (career.playsToUpgrades() >= 0) {
                std::printf("progress %s: every upgrade owned after %d plays\n", name, career.playsToUpgrades());
            } else {
                std::printf("progress %s: not every upgrade owned (%d of %d)\n", name, upgradesOwned(), Globals::numberOfUpgrades);
            }
        }
        std::printf("progress %s: plays by level:", name);
        std::map<int, std::pair<int, int>> byLevel;
        for (const Play& p : career.plays()) {
            byLevel[p.level].first += 1;
            byLevel[p.level].second += p.won ? 1 : 0;
        }
        for (const auto& [level, count] : byLevel) std::printf(" Level_%d %d (%d won)", level + 1, count.first, count.second);
        std::printf("\n");
        careers.emplace_back(name, career.curve());
    }
    if (!options.plotFile.empty()) {
        if (drawPlot(careers, options.plotFile)) {
            std::printf("progress: money curve in %s (blue money, green levels owned, orange upgrades owned; the "
                        "second difficulty lighter)\n",
                        options.plotFile.c_str());
        } else {
            std::fprintf(stderr, "zeplara-progress: cannot write the plot '%s'\n", options.plotFile.c_str());
        }
    }
    if (options.winRate) {
        std::printf("win rate over %d seeds (normal, no upgrades, first run, at most %d s):\n", options.seeds,
                    PLAY_FRAMES / 50);
        std::printf("%-10s %8s %14s\n", "level", "won", "mean time (s)");
        std::vector<std::string> weak;
        for (int level = 1; level <= LEVELS; ++level) {
            const std::string scene = "Level_" + std::to_string(level);
            const Rate rate = winRate(scene, options.seeds);
            const double share = 100.0 * rate.wins / options.seeds;
            if (rate.wins > 0) {
                std::printf("%-10s %7.0f%% %14.1f\n", scene.c_str(), share, rate.winFrames / 50.0 / rate.wins);
            } else {
                std::printf("%-10s %7.0f%% %14s\n", scene.c_str(), share, "-");
            }
            if (share < 90.0) weak.push_back(scene);
        }
        std::printf("won less than 90%% of the time:");
        for (const std::string& scene : weak) std::printf(" %s", scene.c_str());
        std::printf("%s\n", weak.empty() ? " none" : "");
    }
    return allLevels ? 0 : 1;
}
