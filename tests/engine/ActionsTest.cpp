/*
 * Checks the named operations that content can bind to, written as component type, dot and
 * operation. A small component counts its calls, so a test can tell an operation that ran from one
 * that was refused. The first test runs names directly on objects and reads the refusal from the
 * log; the second puts names into a scene, where an unregistered one has to fail the load.
 */
#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/base/Log.h"
#include "platform/core/Actions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// A component with one operation content can bind to, and a field naming such operations.
class Bell final : public Component {
    ZEPLARA_COMPONENT(Bell)
public:
    int rings = 0;
    std::vector<AssetRef> onRing;
    void Ring() { ++rings; }
    void describe(Fields& fields) override { fields.addAssets("onRing", "action", onRing); }
};

// Both tests call this, so each can run alone or after the other in the same process.
void registerBell() {
    Registry::instance().add<Bell>();
    Registry::instance().addAction<Bell>("Ring", [](Bell& bell) { bell.Ring(); });
}

TEST(Actions, ARegisteredActionRunsOnItsComponentAndAnyOtherCallIsRefusedWithTheReason) {
    registerBell();
    TestContent content;
    content.scene("S", {{{"name", "Tower"}, {"components", {{{"type", "Bell"}}}}}, {{"name", "Field"}}});
    auto engine = content.engine("S");
    ASSERT_EQ(engine->activeSceneName(), "S") << engine->lastError();
    Bell& bell = *engine->findObject("Tower")->getComponent<Bell>();
    struct Case {
        const char* action;
        const char* on;
        bool runs;
        const char* logged;
    } cases[] = {
        {"Bell.Ring", "Tower", true, ""},
        {"Bell.Rnig", "Tower", false, "No action 'Bell.Rnig'"},
        {"Bell.Ring", "Field", false, "'Field' has no Bell"},
    };
    for (const Case& c : cases) {
        // One Bell serves all the cases and its count keeps growing, so only the difference made
        // by this call is compared.
        const int before = bell.rings;
        // Empties the captured log, so that the text read after the call comes from that call
        // alone.
        Log::takeCaptured();
        EXPECT_EQ(Actions::run(c.action, *engine->findObject(c.on)), c.runs) << c.action << " on " << c.on;
        EXPECT_EQ(bell.rings - before, c.runs ? 1 : 0) << c.action << " on " << c.on;
        const std::string logged = Log::takeCaptured();
        if (c.runs) EXPECT_EQ(logged, "") << c.action;
        else EXPECT_NE(logged.find(c.logged), std::string::npos) << c.action << " on " << c.on << " logged: " << logged;
    }
}

TEST(Actions, AFieldNamingAnActionLoadsOnlyWhenTheActionIsRegistered) {
    registerBell();
    // Whistle.Ring ends in a registered operation's name but has another type in front, so the
    // part after the dot is not enough to match.
    struct Case {
        const char* named;
        bool loads;
    } cases[] = {{"Bell.Ring", true}, {"Bell.Rnig", false}, {"Whistle.Ring", false}};
    for (const Case& c : cases) {
        TestContent content;
        content.scene("S", {{{"name", "Tower"}, {"components", {{{"type", "Bell"}, {"onRing", {c.named}}}}}}});
        // No scene name is passed, so the load whose result matters is the explicit one below.
        auto engine = content.engine();
        EXPECT_EQ(engine->loadSceneNow("S"), c.loads) << c.named << ": " << engine->lastError();
        if (!c.loads) {
            EXPECT_NE(engine->lastError().find(std::string("no action named '") + c.named + "'"), std::string::npos)
                << engine->lastError();
        }
    }
}

}  // namespace
}  // namespace zeplara
