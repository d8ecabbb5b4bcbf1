#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara::testing {

// A headless run of the shipped menus on a data folder of its own, whose store a test can fill
// before the run starts.
class MenuFixture : public ::testing::Test, public ShippedRun {
protected:
    MenuFixture() : ShippedRun("menus") {}

    // A player who has played: the tutorial seen, `money` to spend, level 1 owned.
    void seedPlayer(int money) {
        seed([money](KeyValueStore& kv) {
            kv.setInt("moneyAmount", money);
            kv.setInt("unlockedLevels0", 1);
            kv.setInt("tutorialWasPlayed", 1);
            kv.setFloat("gameSpeed", 1.0f);
            kv.setInt("gameDifficulty", 1);
            // A returning player has seen the screens' own tips, which would pause them.
            for (int hint : {2, 3, 4}) kv.setInt("shownHints" + std::to_string(hint), 1);
        });
    }

    // The pressable button whose drawn text is `text`; null json when there is none.
    nlohmann::json buttonWithText(const std::string& text) const {
        const nlohmann::json all = summary();
        for (const auto& button : all["buttons"]) {
            if (button["text"] == text) return button;
        }
        return nullptr;
    }
    // Clicks the button drawn with `text`, as a bot reading the summary would, then lets the
    // engine run the frame that applies it.
    void clickText(const std::string& text) {
        const nlohmann::json button = buttonWithText(text);
        ASSERT_FALSE(button.is_null()) << "no button '" << text << "' in " << summary()["buttons"].dump();
        clickAt(button["path"]);
        frames(1);
    }
    void pressEscape() {
        engine().input().keyDown(Key::Escape);
        frames(1);
        engine().input().keyUp(Key::Escape);
        frames(1);
    }
};

}  // namespace zeplara::testing
