/*
 * Feeds a bot's actions into the engine as input events and turns the accepted ones into the text
 * of an input script. GameRun::frame calls apply before running the engine's frame, and apply
 * gathers the starting state, the stars of a win and the events. script builds its header and
 * event lines from those members, so it is meant to be called once the run is over, and write
 * saves that text.
 */
#include "app/BotRun.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "state/GameStatus.h"

namespace zeplara {

InputEvent inputEventOf(const BotAction& action, long long step) {
    InputEvent event;
    event.step = step;
    event.kind = action.kind == BotAction::Kind::Press     ? InputEvent::Kind::Press
                 : action.kind == BotAction::Kind::Release ? InputEvent::Kind::Release
                                                           : InputEvent::Kind::Click;
    event.control = action.control;
    event.path = action.path;
    return event;
}

bool BotRun::apply(Engine& engine, long long frame, std::string& error) {
    // The first call comes after the scene has loaded but before the bot acts, so the header holds
    // the state the run began with. Owned flags true, false, true are kept as the indexes 0 and 2.
    if (!started_) {
        started_ = true;
        difficulty_ = GameStatus::getGameDifficulty();
        gameSpeed_ = GameStatus::getGameSpeed();
        const std::vector<bool> owned = GameStatus::ownedUpgrades();
        for (size_t i = 0; i < owned.size(); ++i) {
            if (owned[i]) upgrades_.push_back(static_cast<int>(i));
        }
    }
    const std::vector<BotAction> actions = bot_.act(engine);
    // Latched on the first call that sees the win and before this call's actions go in, so clicks
    // that follow cannot alter the number.
    if (bot_.won() && !wonSeen_) {
        wonSeen_ = true;
        wonStars_ = GameStatus::getLevelStarsCollected();
    }
    for (const BotAction& action : actions) {
        const InputEvent event = inputEventOf(action, frame);
        // An event is kept only once it has been applied, so a failed click never reaches the
        // script, while earlier events of the same batch stay in it.
        if (!applyInputEvent(engine, event, error)) return false;
        events_.push_back(event);
    }
    return true;
}

std::string BotRun::script(long long frames) const {
    std::ostringstream out;
    out << "# Played by the bot (zeplara --bot --record); replay with zeplara --input FILE.\n";
    out << "# Re-record with scripts/record-replays.sh rather than editing it by hand.\n";
    out << InputScript::headerLine("scene", options_.scene) << "\n";
    out << InputScript::headerLine("seed", std::to_string(options_.seed)) << "\n";
    out << InputScript::headerLine("frames", std::to_string(frames)) << "\n";
    out << InputScript::headerLine("difficulty", std::to_string(difficulty_)) << "\n";
    std::ostringstream speed;
    // A stream writes 1.0f as "1", where std::to_string would give "1.000000".
    speed << gameSpeed_;
    out << InputScript::headerLine("speed", speed.str()) << "\n";
    std::string owned;
    // Indexes 0 and 2 become "0,2". An empty list is written as "none", which applyInputHeader
    // reads as owning no upgrades, unlike a script without the field.
    for (const int index : upgrades_) owned += (owned.empty() ? "" : ",") + std::to_string(index);
    out << InputScript::headerLine("upgrades", owned.empty() ? "none" : owned) << "\n";
    if (bot_.finished()) {
        // Notes for the check that the replay still wins: what the run ended with.
        out << InputScript::headerLine("won-stars", std::to_string(wonStars_)) << "\n";
        out << InputScript::headerLine("won-money", std::to_string(GameStatus::getMoneyAmount())) << "\n";
    }
    for (const InputEvent& event : events_) {
        out << event.step << " " << InputScript::eventText(event) << "\n";
    }
    return out.str();
}

bool BotRun::write(const std::string& file, long long frames, std::string& error) const {
    std::ofstream out(file, std::ios::binary);
    out << script(frames);
    if (!out) {
        error = "cannot write the recording '" + file + "'";
        return false;
    }
    return true;
}

}  // namespace zeplara
