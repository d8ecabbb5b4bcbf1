// zeplara-progress: the economy as a player lives it. From a first run the bot plays through the
// real menus (title, level select, shop, level) by one rule: at the level select it buys the next
// level as soon as it can; in the shop it buys the cheapest upgrade it may with the money beyond
// the next level's price (all of it once every level is owned); otherwise it replays the owned
// level that pays best. Every play counts, won or lost; the tutorial does not. It prints the plays
// it took to own every level and every upgrade, for the normal and the easy difficulty, draws the
// money curve as a PNG, and measures the bot's win rate and mean pay per level over 20 seeds.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/BotRun.h"
#include "app/GameRun.h"
#include "app/RegisterGame.h"
#include "bot/Bot.h"
#include "level/CanvasController.h"
#include "menus/SelectLevelController.h"
#include "menus/Upgrades.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/FontLibrary.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/services/DataFolder.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {
namespace {

// Levels are numbered from 0 to 14 in GameStatus, levelCosts_ and Play, but from 1 to 15 in the
// scene names, so a printed or built scene name is always the index plus one.
constexpr int LEVELS = 15;
// A play longer than this is given up (a player would not sit through more).
constexpr int PLAY_FRAMES = 9000;
// Menu clicks come at a player's pace, which also lets slides and popups settle.
constexpr int MENU_PAUSE = 12;

// What the command line can change. Difficulty 1 is normal and 0 is easy. Their order here is the
// order of the careers, and so decides which one the plot draws in full colour.
struct Options {
    std::vector<int> difficulties{1, 0};
    bool levelsOnly = false;
    bool winRate = true;
    int seeds = 20;
    // Bounds a career twice: by the number of plays recorded and, through the frame cap in run(),
    // by the time spent.
    int maxPlays = 250;
    int careerSeed = 1;  // the careers' own, apart from the win rate's seeds
    std::string plotFile;  // no plot unless asked for
};

// One play of a level in the career.
struct Play {
    // Counted from 0; the closing point that ends a curve carries -1, as no level belongs to it.
    int level = 0;
    bool won = false;
    int money = 0;  // after the play
    int paid = 0;   // what the play itself brought in
    int levelsOwned = 0;
    int upgradesOwned = 0;
};

// Counts in the global GameStatus, so the answer belongs to whichever run was started last. It
// must be read before another run resets that state.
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
    // Null covers an absent object, one hidden with its parents, and a disabled button alike. The
    // bot relies on this to learn which popup is open: a closed popup's buttons are simply not
    // pressable.
    GameObject* object = engine.findObject(path);
    if (!object || !object->activeInTree()) return nullptr;
    const UIButton* button = object->getComponent<UIButton>();
    if (!button || !button->enabled() || !button->interactable) return nullptr;
    return object;
}

// The first visible, non-empty text below the button, or an empty string when it has none. Hidden
// labels are passed over, so a button holding several gives the one on show.
std::string buttonText(GameObject* button) {
    for (const UIText* text : button->getComponentsInChildren<UIText>()) {
        if (text->isActiveAndEnabled() && !text->text.empty()) return text->text;
    }
    return {};
}

// A state machine stepped once per frame by run(). Each menu method looks at the scene afresh,
// makes at most one successful click and returns; what must survive until a later frame is kept in
// the fields.
class Career final {
public:
    Career(int difficulty, const Options& options) : difficulty_(difficulty), options_(options) {}

    // False means an error, told by error(). Running out of plays or frames still returns true, so
    // the caller has to look at playsToLevels() and playsToUpgrades() to learn whether the goals
    // were reached.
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
    // False has two meanings: the button cannot be pressed now, which is no error and lets the
    // caller try something else, or the click itself failed, which also sets error_ and makes
    // run() stop.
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
    // Both counts stay at -1 until their goal is first seen to be met, and are not changed after
    // that.
    int playsToLevels_ = -1;
    int playsToUpgrades_ = -1;
    std::string error_;
    // Frames left before the next menu action. Levels ignore it, since the bot there acts on every
    // frame.
    int wait_ = 0;
    // Holds zeros until the level select has been visited once. Kept here because the shop needs
    // the next level's price while another scene is active.
    std::vector<int> levelCosts_ = std::vector<int>(LEVELS, 0);
    // Money each level paid per play so far, to pick the one that pays best.
    std::map<int, std::pair<long long, int>> paid_;
    std::unique_ptr<Bot> bot_;
    std::string lastScene_;
    int playingLevel_ = -1;
    int moneyBeforePlay_ = 0;
    int framesInScene_ = 0;
    // The slot whose popup was just asked for and has not been answered yet, or -1.
    int shopPending_ = -1;
    // Slots already clicked in this visit to the shop; empty means that the visit has not begun.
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
    // Set only after a click that worked, so a failed attempt costs no waiting time.
    wait_ = MENU_PAUSE;
    return true;
}

// The lowest level not owned, or -1 once all are. Levels are therefore bought in order, whatever
// their prices.
int Career::nextLevel() const {
    for (int i = 0; i < LEVELS; ++i) {
        if (!GameStatus::getUnlockedLevel(i)) return i;
    }
    return -1;
}

// Gives 0 when no level is left to buy. Callers that must tell this from a price of 0 ask
// nextLevel() as well.
int Career::nextLevelCost() const {
    const int next = nextLevel();
    return next < 0 ? 0 : levelCosts_[static_cast<size_t>(next)];
}

// Compares the mean pay over all plays, lost ones included. A level that brought 300 in 3 plays
// has 100 and one that brought 240 in 2 plays has 120, so the second is chosen. The strict
// comparison leaves a tie with the lower level.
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

// Upgrades and levels are bought between plays, so the number of recorded plays is the number it
// took to afford them. It has to be called after purchases and before the next play is recorded,
// or the count would be one too high.
void Career::noteOwnership() {
    const int count = static_cast<int>(plays_.size());
    if (playsToLevels_ < 0 && levelsOwned() == LEVELS) playsToLevels_ = count;
    if (playsToUpgrades_ < 0 && upgradesOwned() == Globals::numberOfUpgrades) playsToUpgrades_ = count;
}

// The order is by what lies in front: hint and other popups first, then the level popup, then the
// page arrows and last the slot. After each click the method returns, and a later call decides
// again from what is then on screen.
void Career::atLevelSelect(Engine& engine) {
    if (click(engine, "Canvas/HintPanel/Panel/OkButton")) return;
    for (const char* popup : {"Canvas/RateOurGame1/Panel/Close", "Canvas/RateOurGame2/Panel/Close",
                              "Canvas/RateOurGame3/Panel/Close", "Canvas/SendOpinion/Panel/Close"}) {
        if (click(engine, popup)) return;
    }
    // The controller is looked up by its component, not by a path. If it is not there yet, nothing
    // is done and the next frame tries again.
    SelectLevelController* select = nullptr;
    for (GameObject* object : engine.allObjects()) {
        if ((select = object->getComponent<SelectLevelController>())) break;
    }
    if (!select) return;
    const auto& records = select->levelRecords();
    // Prices are copied on each visit, and both sizes are checked so that a longer or shorter
    // record list cannot run past either end.
    for (size_t i = 0; i < records.size() && i < levelCosts_.size(); ++i) levelCosts_[i] = records[i].cost;
    noteOwnership();
    const int next = nextLevel();
    // Having exactly the price is enough. Otherwise the target is an owned level to replay for
    // money.
    const bool buying = next >= 0 && GameStatus::getMoneyAmount() >= nextLevelCost();
    const int target = buying ? next : bestLevel();
    if (GameObject* action = pressable(engine, "Canvas/LevelPopup/Panel/ActionButton")) {
        if (select->chosenLevel() == target) {
            click(engine, "Canvas/LevelPopup/Panel/ActionButton");
            // Only a button labelled "Next" marks the level as the one being played. The index
            // must be noted here, because the play is recorded after its scene has been left.
            if (buttonText(action) == "Next") playingLevel_ = target;
            return;
        }
    }
    // Reached when the open popup shows another level than the target or its action cannot be
    // pressed; closing it gives access to the slots again.
    if (click(engine, "Canvas/LevelPopup/Panel/Close")) return;
    // No arrow or slot is clicked while the slide counter is above zero. No wait is set either, so
    // the next frame looks again.
    if (select->slideCounter() > 0) return;
    // Quotient and remainder give the page and the slot on it: were there 6 slots to a page, level
    // 13 would be on page 2 in slot 1. The arrows move one page per call until the pages agree.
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

// Buying takes several calls: one clicks the slot and notes it in shopPending_, the next presses
// the buy button in the popup, and a later one closes the popup if it is still open. Only when
// nothing more can be bought does the bot think of leaving.
void Career::inShop(Engine& engine) {
    if (click(engine, "Canvas/HintForPlayer/Panel/CloseButton")) return;
    if (shopTried_.empty()) shopTried_.assign(Globals::numberOfUpgrades, false);
    if (pressable(engine, "Canvas/Popup/Panel/CloseButton")) {
        // The buy button is tried once for each opened popup. Clearing shopPending_ afterwards
        // sends the next call on to the close button, so a purchase that leaves the popup open
        // cannot repeat for ever.
        if (shopPending_ >= 0 && click(engine, "Canvas/Popup/Panel/BuyUpgradeButton")) {
            shopPending_ = -1;
            return;
        }
        shopPending_ = -1;
        click(engine, "Canvas/Popup/Panel/CloseButton");
        return;
    }
    const bool allLevels = nextLevel() < 0;
    // With 500 in hand and the next level at 300, upgrades may cost 200 at most. Below the level's
    // price the budget is negative, which keeps the bot from spending what it saves for the level.
    const int budget = GameStatus::getMoneyAmount() - (allLevels ? 0 : nextLevelCost());
    const std::vector<bool> owned = GameStatus::ownedUpgrades();
    int cheapest = -1;
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) {
        // Leaving out tried slots lets the search go on to the next cheapest when a slot turned
        // out to be closed to the bot.
        if (owned[static_cast<size_t>(i)] || shopTried_[static_cast<size_t>(i)]) continue;
        const int cost = Upgrades::upgrades[static_cast<size_t>(i)].cost;
        if (cheapest < 0 || cost < Upgrades::upgrades[static_cast<size_t>(cheapest)].cost) cheapest = i;
    }
    // If the cheapest candidate is beyond the budget, so are the others, and no further search is
    // needed.
    if (cheapest >= 0 && Upgrades::upgrades[static_cast<size_t>(cheapest)].cost <= budget) {
        // A slot not open yet is tried once per visit; the popup tells whether it can be bought.
        shopTried_[static_cast<size_t>(cheapest)] = true;
        // When the slot cannot be clicked nothing is pending, but it stays marked as tried, so the
        // next call moves on to another.
        if (click(engine, "Canvas/Slots/Slot" + std::to_string(cheapest))) shopPending_ = cheapest;
        return;
    }
    // Ownership may have changed in this visit, and it is noted before the play button leads to a
    // further play.
    noteOwnership();
    if (options_.levelsOnly || playsToUpgrades_ < 0 || nextLevel() >= 0) {
        if (click(engine, "Canvas/PlayButton")) {
            // Emptied only when the shop is really left, so that the next visit tries closed slots
            // anew.
            shopTried_.clear();
            moneyBeforePlay_ = GameStatus::getMoneyAmount();
        }
    }
}

// The first call in a level makes a new bot and notes the money. By then all shopping is done, so
// the difference at the end is what the play itself brought in, not what was spent before it.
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
        GameController::goToScene(engine, GameController::SELECT_LEVEL_SCENE);
        // Recorded here as a play not won. Dropping the bot below is what keeps run() from
        // counting it a second time, since the scene change there records a play only while a bot
        // exists.
        Play play;
        play.level = playingLevel_;
        play.money = GameStatus::getMoneyAmount();
        play.paid = play.money - moneyBeforePlay_;
        play.levelsOwned = levelsOwned();
        play.upgradesOwned = upgradesOwned();
        plays_.push_back(play);
        // The play is counted with no pay added, which lowers the level's mean and makes
        // bestLevel() less inclined to return to it.
        paid_[playingLevel_].second += 1;
        bot_.reset();
        return;
    }
    // The bot's actions become ordinary input events. The first one that cannot be applied ends
    // the loop with error_ set, and run() gives up on its next pass.
    for (const BotAction& action : bot_->act(engine)) {
        const InputEvent event = inputEventOf(action);
        if (!applyInputEvent(engine, event, error_)) return;
    }
}

bool Career::run() {
    // The status is global and may still hold an earlier career, so it is reset before the game
    // starts.
    GameStatus::resetForTests();
    // Declared before the runner and therefore destroyed after it: the folder has to exist for as
    // long as the game may use it. Each career gets a new one and so inherits no saved progress.
    TemporaryDataFolder data;
    RunOptions run;
    run.scene = GameController::TITLE_SCENE;
    run.dataDir = data.path().string();
    run.difficulty = difficulty_;
    run.seed = static_cast<uint64_t>(options_.careerSeed);
    run.contentDir = ZEPLARA_CONTENT_DIR;
    GameRun runner(run);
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
    // Each play is allowed its full length and 3000 frames of menus. With the default 250 plays
    // this makes 250 * 12000 = 3,000,000 frames, after which a career stuck in a menu ends too.
    const long long frameCap = static_cast<long long>(options_.maxPlays) * (PLAY_FRAMES + 3000);
    for (long long frame = 0; frame < frameCap; ++frame) {
        Engine& engine = runner.engine();
        const std::string scene = engine.activeSceneName();
        // lastScene_ starts empty, so the first frame counts as a change as well and the title
        // screen gets its pause.
        if (scene != lastScene_) {
            // A play ends when its level is left, for whatever reason.
            if (bot_ && lastScene_.rfind("Level_", 0) == 0) {
                Play play;
                play.level = playingLevel_;
                play.won = bot_->won();
                play.money = GameStatus::getMoneyAmount();
                play.paid = play.money - moneyBeforePlay_;
                play.levelsOwned = levelsOwned();
                play.upgradesOwned = upgradesOwned();
                plays_.push_back(play);
                // A lost play adds to both sums too, so the mean reflects how often the level is
                // lost.
                auto& pay = paid_[playingLevel_];
                pay.first += play.paid;
                pay.second += 1;
            }
            // The tutorial's bot is dropped without a record, which keeps the tutorial out of the
            // count.
            if (bot_ && lastScene_ == GameController::TUTORIAL_SCENE) bot_.reset();
            // The bot of a finished level stays until another level is entered. It must go then,
            // or inLevel() would carry on with its old state and the old starting money.
            if (scene.rfind("Level_", 0) == 0 || scene == GameController::TUTORIAL_SCENE) bot_.reset();
            lastScene_ = scene;
            framesInScene_ = 0;
            wait_ = MENU_PAUSE;
            noteOwnership();
            if (static_cast<int>(plays_.size()) >= options_.maxPlays) break;
            if (playsToLevels_ >= 0 && (options_.levelsOnly || playsToUpgrades_ >= 0)) break;
        }
        // Renewed on every pass, so the curve has an end point even when the frame cap stops the
        // loop.
        closing();
        ++framesInScene_;
        // Errors set by the menu methods or the bot on the previous pass are caught here, before
        // any new input.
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
            // A scene the bot has no rule for is left straight away for the level select, without
            // looking for a button.
            GameController::goToScene(engine, GameController::SELECT_LEVEL_SCENE);
            wait_ = MENU_PAUSE;
        }
        // Input is given first and the game then advances by one frame, so each decision is based
        // on the state after the last full frame.
        if (!runner.frame()) {
            error_ = runner.error();
            return false;
        }
    }
    return true;
}

// A round step for about `ticks` intervals up to `top`: 1, 2 or 5 times a power of ten.
int tickStep(int top, int ticks) {
    // For top 250 and 10 ticks, raw is 25 and power 10; 10 and 20 are too small, so the step is
    // 50. The floor of 1 keeps the step from becoming 0, which would divide by zero and stall the
    // loops that draw the ticks.
    const double raw = std::max(1.0, static_cast<double>(top) / ticks);
    int power = 1;
    while (power * 10 <= raw) power *= 10;
    for (const int m : {1, 2, 5, 10}) {
        if (power * m >= raw) return power * m;
    }
    return power * 10;
}

// A line chart: plays across; money (blue) on the left scale, levels owned (green) and upgrades
// owned (orange) on the right one; the first career in full colour, the second lighter. Text
// needs the system font; without it the chart is still drawn, unlabelled.
bool drawPlot(const std::vector<std::pair<std::string, std::vector<Play>>>& careers, const std::string& file) {
    constexpr int W = 820;
    constexpr int H = 480;
    constexpr int LEFT = 78;
    constexpr int RIGHT = 64;
    constexpr int BOTTOM = 52;
    // Each legend row takes 20 pixels, so the chart begins at 42 with one career and at 62 with
    // two, leaving 366 pixels of height in the latter case.
    const int top = 22 + 20 * static_cast<int>(std::min<size_t>(careers.size(), 2));
    const int plotW = W - LEFT - RIGHT;
    const int plotH = H - top - BOTTOM;
    std::vector<uint32_t> pixels(static_cast<size_t>(W * H), 0xFFFFFFFFu);
    const auto put = [&](int x, int y, uint32_t colour) {
        // Clipping is done here, once for all lines: thick ones may reach past the edge, and an
        // unchecked x would land in the neighbouring row.
        if (x >= 0 && x < W && y >= 0 && y < H) pixels[static_cast<size_t>(y * W + x)] = colour;
    };
    const auto line = [&](int x0, int y0, int x1, int y1, uint32_t colour, int thickness) {
        // At least one step per pixel of the longer side leaves no gaps, and both ends are drawn.
        // Thickness grows to the right and downwards from the given points.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / steps;
            const int y = y0 + (y1 - y0) * i / steps;
            for (int tx = 0; tx < thickness; ++tx) {
                for (int ty = 0; ty < thickness; ++ty) put(x + tx, y + ty, colour);
            }
        }
    };

    FontLibrary fonts;
    TTF_Font* font = FontLibrary::fontFile(false).empty() ? nullptr : fonts.font(13, false);
    // Text blended into the chart; `ax`, `ay` place its anchor (0 left/top, 0.5 centre, 1
    // right/bottom); `upright` turns it a quarter anticlockwise, read from bottom to top.
    const auto text = [&](const std::string& words, int x, int y, float ax, float ay, uint32_t colour,
                          bool upright = false) {
        if (!font || words.empty()) return;
        const SDL_Color c{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
                          255};
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, words.c_str(), c);
        if (!rendered) return;
        // Brought to a known layout, because the code below takes alpha and colours from fixed bit
        // positions.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) return;
        // A quarter turn swaps width and height, so the anchor is worked out from the size as it
        // will be drawn.
        const int tw = upright ? argb->h : argb->w;
        const int th = upright ? argb->w : argb->h;
        const int left = x - static_cast<int>(ax * tw);
        const int above = y - static_cast<int>(ay * th);
        SDL_LockSurface(argb);
        for (int sy = 0; sy < argb->h; ++sy) {
            // Rows are pitch bytes apart, which can be more than width times 4, so the step is
            // made in bytes before the cast.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + sy * argb->pitch);
            for (int sx = 0; sx < argb->w; ++sx) {
                const uint32_t src = row[sx];
                const uint32_t alpha = src >> 24;
                if (alpha == 0) continue;
                const int dx = left + (upright ? sy : sx);
                // Turned text starts at the bottom: in a text 40 pixels wide, column 0 goes to row
                // 39 and column 39 to row 0.
                const int dy = above + (upright ? argb->w - 1 - sx : sy);
                if (dx < 0 || dx >= W || dy < 0 || dy >= H) continue;
                uint32_t& dst = pixels[static_cast<size_t>(dy * W + dx)];
                uint32_t out = 0xFF000000u;
                // Blue, green and red are mixed one by one and the result stays opaque. Ink 48 at
                // alpha 128 over white 255 gives (48 * 128 + 255 * 127) / 255 = 151.
                for (int shift = 0; shift <= 16; shift += 8) {
                    const uint32_t s = (src >> shift) & 0xFFu;
                    const uint32_t d = (dst >> shift) & 0xFFu;
                    out |= ((s * alpha + d * (255 - alpha)) / 255) << shift;
                }
                dst = out;
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    };

    // Starting both at 1 keeps the scales from dividing by zero when there are no plays or no
    // money.
    int maxPlays = 1;
    int maxMoney = 1;
    for (const auto& [name, plays] : careers) {
        maxPlays = std::max(maxPlays, static_cast<int>(plays.size()));
        for (const Play& p : plays) maxMoney = std::max(maxMoney, p.money);
    }
    const int playStep = tickStep(maxPlays, 10);
    // Rounded up to a whole step so that the axis ends on a tick: 131 plays give a step of 20 and
    // an axis to 140.
    const int plays = (maxPlays + playStep - 1) / playStep * playStep;
    const int moneyStep = tickStep(maxMoney, 8);
    const int money = (maxMoney + moneyStep - 1) / moneyStep * moneyStep;
    const int owned = std::max(LEVELS, Globals::numberOfUpgrades);
    const int ownedStep = tickStep(owned, 5);
    const int ownedTop = (owned + ownedStep - 1) / ownedStep * ownedStep;
    // Multiplying before dividing keeps whole-number positions exact at both ends: play 0 lies on
    // the left axis and the last tick on the right one.
    const auto xAt = [&](int play) { return LEFT + plotW * play / plays; };
    // Rows count downwards, so larger amounts are subtracted from the bottom line. The product
    // must fit an int, which at a height of 366 holds up to about 5.8 million.
    const auto moneyY = [&](int amount) { return top + plotH - plotH * amount / money; };
    const auto ownedY = [&](int count) { return top + plotH - plotH * count / ownedTop; };

    const uint32_t ink = 0xFF303030u;
    const uint32_t grid = 0xFFE6E6E6u;
    // Grid lines come first so that the axes and curves are drawn over them.
    for (int m = moneyStep; m <= money; m += moneyStep) line(LEFT, moneyY(m), LEFT + plotW, moneyY(m), grid, 1);
    line(LEFT, top + plotH, LEFT + plotW, top + plotH, ink, 1);
    line(LEFT, top, LEFT, top + plotH, ink, 1);
    line(LEFT + plotW, top, LEFT + plotW, top + plotH, ink, 1);
    for (int i = 0; i <= plays; i += playStep) {
        line(xAt(i), top + plotH, xAt(i), top + plotH + 5, ink, 1);
        text(std::to_string(i), xAt(i), top + plotH + 7, 0.5f, 0.0f, ink);
    }
    for (int m = 0; m <= money; m += moneyStep) {
        line(LEFT - 5, moneyY(m), LEFT, moneyY(m), ink, 1);
        text(std::to_string(m), LEFT - 8, moneyY(m), 1.0f, 0.5f, ink);
    }
    for (int n = 0; n <= ownedTop; n += ownedStep) {
        line(LEFT + plotW, ownedY(n), LEFT + plotW + 5, ownedY(n), ink, 1);
        text(std::to_string(n), LEFT + plotW + 8, ownedY(n), 0.0f, 0.5f, ink);
    }
    text("plays", LEFT + plotW / 2, H - 6, 0.5f, 1.0f, ink);
    text("money", 6, top + plotH / 2, 0.0f, 0.5f, ink, true);
    text("levels / upgrades owned", W - 6, top + plotH / 2, 1.0f, 0.5f, ink, true);

    // Colours as ARGB: the first career in full colour, the second lighter.
    const uint32_t colours[2][3] = {{0xFF1F5FD0u, 0xFF20A040u, 0xFFE08020u}, {0xFF9DB8EEu, 0xFF9EDBAEu, 0xFFF2C38Fu}};
    const char* series[3] = {"money", "levels owned", "upgrades owned"};
    // The lighter career first, so the full-coloured one stays visible where they overlap.
    for (size_t c = std::min<size_t>(careers.size(), 2); c-- > 0;) {
        const std::vector<Play>& curve = careers[c].second;
        // Every curve starts from nothing at play 0, and point i is drawn at i + 1. The closing
        // point is part of the curve's size, so it fits on the scale found above.
        int px = xAt(0), py[3] = {moneyY(0), ownedY(0), ownedY(0)};
        for (size_t i = 0; i < curve.size(); ++i) {
            const int x = xAt(static_cast<int>(i) + 1);
            const int ys[3] = {moneyY(curve[i].money), ownedY(curve[i].levelsOwned), ownedY(curve[i].upgradesOwned)};
            for (int k = 0; k < 3; ++k) {
                line(px, py[k], x, ys[k], colours[c][k], 2);
                py[k] = ys[k];
            }
            px = x;
        }
        // The legend, a row per career above the chart.
        const int y = 12 + 20 * static_cast<int>(c);
        text(careers[c].first, LEFT, y, 0.0f, 0.5f, ink);
        int x = LEFT + 70;
        for (int k = 0; k < 3; ++k) {
            line(x, y - 1, x + 24, y - 1, colours[c][k], 3);
            text(series[k], x + 30, y, 0.0f, 0.5f, ink);
            x += 170;
        }
    }
    if (!font) std::fprintf(stderr, "zeplara-progress: no font found; the plot has no labels\n");

    // The surface only borrows the pixels: the vector must live until it is freed, and freeing it
    // does not release them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), W, H, 32, W * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Frames and money are summed over won plays only, so they are to be divided by wins, and only
// when that is not 0.
struct Rate {
    int wins = 0;
    long long winFrames = 0;
    long long winMoney = 0;
};

// The bot alone on one level, seeds 1 to `seeds`, each from a first run with no money.
Rate winRate(const std::string& scene, int seeds, int difficulty) {
    Rate rate;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Status and data folder are new for each seed, so no seed sees the money or progress of
        // the one before.
        GameStatus::resetForTests();
        TemporaryDataFolder data;
        RunOptions run;
        run.scene = scene;
        run.seed = static_cast<uint64_t>(seed);
        run.steps = PLAY_FRAMES;
        run.bot = true;
        run.difficulty = difficulty;
        run.dataDir = data.path().string();
        run.contentDir = ZEPLARA_CONTENT_DIR;
        GameRun runner(run);
        // A run that fails is skipped yet still belongs to the seeds the caller divides by, so it
        // counts as not won.
        if (!runner.play()) continue;
        // A win is recognised by where the run ended: back at the level select with frames to
        // spare.
        if (runner.engine().activeSceneName() == GameController::SELECT_LEVEL_SCENE && runner.framesRun() < PLAY_FRAMES) {
            ++rate.wins;
            rate.winFrames += runner.framesRun();
            rate.winMoney += GameStatus::getMoneyAmount();
        }
    }
    return rate;
}

const char* USAGE =
    "Usage: zeplara-progress [--difficulty normal|easy] [--levels-only] [--no-win-rate] [--seeds N]\n"
    "                        [--max-plays N] [--career-seed N] [--plot FILE.png]\n"
    "The money curve is drawn only with --plot, into the file named there.\n";

}  // namespace
}  // namespace zeplara

// Returns 2 for a wrong command line, and 1 when a career fails or does not come to own every
// level. Missing upgrades, a plot that cannot be written and low win rates do not change the
// result.
int main(int argc, char** argv) {
    using namespace zeplara;
    registerGame(Registry::instance());
    // Every play starts the game's services, and their routine notes would bury the table.
    Log::setThreshold(LogLevel::Warning);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value at the end of the line matches no branch and falls
        // through to the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--difficulty" && hasValue) {
            const std::string value = argv[++i];
            if (value != "normal" && value != "easy") return std::fprintf(stderr, "%s", USAGE), 2;
            options.difficulties = {value == "normal" ? 1 : 0};
        } else if (arg == "--levels-only") {
            options.levelsOnly = true;
        } else if (arg == "--no-win-rate") {
            options.winRate = false;
        } else if ((arg == "--seeds" || arg == "--max-plays" || arg == "--career-seed") && hasValue) {
            // Text that is not a number becomes 0 here and is turned down by the range check along
            // with negative values.
            const int value = std::atoi(argv[++i]);
            if (value <= 0 || value > 10000) return std::fprintf(stderr, "%s", USAGE), 2;
            (arg == "--seeds" ? options.seeds : arg == "--max-plays" ? options.maxPlays : options.careerSeed) = value;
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
        // Money right after the last play; what was spent later shows only in the closing point of
        // the curve.
        const int money = career.plays().empty() ? 0 : career.plays().back().money;
        std::printf("progress %s: %zu plays (%d won), money at the end %d\n", name, career.plays().size(), wins, money);
        // The counts printed for unmet goals come from the global status, which still belongs to
        // this career because the next one has not started.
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
        // Per level: plays, wins, and the mean money a won and a lost play brought in.
        struct Tally {
            int plays = 0;
            int wins = 0;
            long long wonPaid = 0;
            long long lostPaid = 0;
        };
        // Ordered by level, which gives the table its order. It is filled from plays(), not
        // curve(), so the closing point with level -1 does not appear.
        std::map<int, Tally> byLevel;
        for (const Play& p : career.plays()) {
            Tally& tally = byLevel[p.level];
            tally.plays += 1;
            tally.wins += p.won ? 1 : 0;
            (p.won ? tally.wonPaid : tally.lostPaid) += p.paid;
        }
        std::printf("progress %s: plays by level (plays, won, mean pay of a won play, of a lost one):\n", name);
        for (const auto& [level, tally] : byLevel) {
            std::printf("progress %s:   Level_%-3d %3d %3d", name, level + 1, tally.plays, tally.wins);
            // A mean needs at least one play of its kind; without one a dash is printed instead of
            // dividing by zero.
            if (tally.wins > 0) std::printf(" %6lld", tally.wonPaid / tally.wins);
            else std::printf(" %6s", "-");
            const int lost = tally.plays - tally.wins;
            if (lost > 0) std::printf(" %6lld\n", tally.lostPaid / lost);
            else std::printf(" %6s\n", "-");
        }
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
    // With the win rate switched off the loop runs over an empty list.
    for (const int difficulty : options.winRate ? options.difficulties : std::vector<int>{}) {
        const char* name = difficulty == 1 ? "normal" : "easy";
        // Times are turned into seconds at 50 frames each, so the limit of 9000 frames is shown as
        // 180 s.
        std::printf("win rate over %d seeds (%s, no upgrades, first run, at most %d s):\n", options.seeds, name,
                    PLAY_FRAMES / 50);
        std::printf("%-10s %8s %14s %14s\n", "level", "won", "mean time (s)", "mean pay won");
        std::vector<std::string> weak;
        for (int level = 1; level <= LEVELS; ++level) {
            const std::string scene = "Level_" + std::to_string(level);
            const Rate rate = winRate(scene, options.seeds, difficulty);
            const double share = 100.0 * rate.wins / options.seeds;
            if (rate.wins > 0) {
                // Mean over the wins: 3 wins in 13500 frames together give 13500 / 50 / 3 = 90.0
                // s.
                std::printf("%-10s %7.0f%% %14.1f %14lld\n", scene.c_str(), share, rate.winFrames / 50.0 / rate.wins,
                            rate.winMoney / rate.wins);
            } else {
                std::printf("%-10s %7.0f%% %14s %14s\n", scene.c_str(), share, "-", "-");
            }
            // Exactly 90% passes: 18 wins of 20 are enough, while 17 give 85% and put the level on
            // the list.
            if (share < 90.0) weak.push_back(scene);
        }
        std::printf("won less than 90%% of the time (%s):", name);
        for (const std::string& scene : weak) std::printf(" %s", scene.c_str());
        std::printf("%s\n", weak.empty() ? " none" : "");
    }
    return allLevels ? 0 : 1;
}
