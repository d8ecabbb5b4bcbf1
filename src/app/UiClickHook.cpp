// Lets scripted headless runs click buttons: "<step> click <object path>".

#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/render/UiEventSystem.h"

namespace zeplara {
namespace {

const bool registeredUiClickHook = [] {
    RunnerHooks::instance().click = [](Engine& engine, const std::string& path, std::string& error) {
        GameObject* object = engine.findObject(path);
        if (!object) {
            error = "no object '" + path + "' in the scene";
            return false;
        }
        return UiEventSystem::click(*object, error);
    };
    return true;
}();

}  // namespace
}  // namespace zeplara
