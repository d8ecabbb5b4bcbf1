#pragma once

#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara::testing {

// The shipped menu scenes run headless with a data folder of their own: a real save store that a
// test can fill before the run, the analytics file and the deployment settings file.
class ShopFixture : public ::testing::Test, public ShippedRun {
protected:
    ShopFixture() : ShippedRun("shop") {}

    void deploymentSettings(const std::string& json) { data.write("settings.json", json); }

    // A new run, as a new process would start it: the state in memory is the process's initial one.
    void start(const std::string& scene) {
        restart(scene);
        if (HasFatalFailure()) return;
        frames(1);
    }
    // Clicks the button at `path` as a scripted click does, then lets a scene load happen.
    void click(const std::string& path) {
        clickAt(path);
        if (HasFatalFailure()) return;
        frames(2);
    }
    GameObject& object(const std::string& path) {
        GameObject* found = engine().findObject(path);
        EXPECT_NE(found, nullptr) << path;
        return ShippedRun::object(path);
    }
    template <class T>
    T& component(const std::string& path) {
        T* found = object(path).getComponent<T>();
        if (!found) throw std::runtime_error("no component on " + path);
        return *found;
    }
};

}  // namespace zeplara::testing
