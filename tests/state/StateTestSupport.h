#pragma once

#include <filesystem>
#include <memory>

#include "app/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

namespace zeplara::testing {

// An engine on the shipped content with a fresh store in a temporary folder, and the game
// state as at process start.
class StateFixture {
public:
    StateFixture() : folder_("state"), engine_(engineOn()) {
        openStore();
        resetClassWideState();
    }
    ~StateFixture() {
        store_.reset();
        closeEngine(engine_);
    }
    // What another reader of the file sees: only what has been flushed.
    std::unique_ptr<KeyValueStore> onDisk() const { return std::make_unique<KeyValueStore>(folder_ / "save.db"); }
    void openStore() {
        store_ = std::make_unique<KeyValueStore>(folder_ / "save.db");
        engine_->setService<KeyValueStore>(store_.get());
    }
    // Lets the test change the file itself; openStore() reads it again.
    void closeStore() {
        engine_->setService<KeyValueStore>(nullptr);
        store_.reset();
    }
    KeyValueStore& store() { return *store_; }
    Engine& engine() { return *engine_; }
    std::filesystem::path folder() const { return folder_; }

private:
    TempFolder folder_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<KeyValueStore> store_;
};

}  // namespace zeplara::testing
