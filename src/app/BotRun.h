#pragma once

#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/GameRun.h"
#include "bot/Bot.h"

namespace zeplara {

class Engine;

// What a bot's press, release or click is as a scripted input event at `step`.
InputEvent inputEventOf(const BotAction& action, long long step = 0);

// The bot at the controls of a run: its input goes in through the same path as a script's, and
// is kept so it can be written out as one, headed by what the run depends on.
class BotRun final {
public:
    explicit BotRun(const RunOptions& options) : options_(options) {}

    // Lets the bot act before frame `frame`; false with `error` when a click it asked for failed.
    bool apply(Engine& engine, long long frame, std::string& error);
    // The bot has left its level through the end panel.
    bool finished() const { return bot_.finished(); }
    bool won() const { return bot_.won(); }
    // The input script of the run so far, `frames` frames long.
    std::string script(long long frames) const;
    bool write(const std::string& file, long long frames, std::string& error) const;

private:
    RunOptions options_;
    Bot bot_;
    std::vector<InputEvent> events_;
    // The game state the run started from, read before the first frame.
    bool started_ = false;
    int difficulty_ = 0;
    float gameSpeed_ = 1.0f;
    std::vector<int> upgrades_;
    // What the won level paid out: the money after it and its stars, noted for the replay's check.
    bool wonSeen_ = false;
    int wonStars_ = 0;
};

}  // namespace zeplara
