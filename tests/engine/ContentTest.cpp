/*
 * Checks what the loader makes of content on disk: scenes, templates and the build list. One
 * component with a field of each kind the tests need is registered, content naming its fields is
 * written to a temporary folder, and the loaded component is read back. Damaged content has to be
 * refused with an error that names the place and the cause, while the running scene stays
 * untouched. The last test is separate and covers the ranges and repeatability of the random
 * source.
 */
#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/core/Registry.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

class Fielded final : public Component {
    ZEPLARA_COMPONENT(Fielded)
public:
    enum class Kind { Easy, Hard };
    // The plain fields start with values other than those the loading test writes, so a field the
    // loader skipped shows up as a failed comparison.
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Vec2 offset;
    Color tint;
    Kind kind = Kind::Easy;
    std::vector<int> numbers;
    ObjectRef target;
    TemplateRef spawn;
    // Ties each key in the content to a member. The numbers given for the enum names have to match
    // the order of Kind, where Easy is 0 and Hard is 1.
    void describe(Fields& fields) override {
        fields.add("count", count)
            .add("speed", speed)
            .add("flag", flag)
            .add("text", text)
            .add("offset", offset)
            .add("tint", tint)
            .addEnum("kind", kind, {{"easy", 0}, {"hard", 1}})
            .add("numbers", numbers)
            .add("target", target)
            .add("spawn", spawn);
    }
};

TEST(Content, EveryKindOfFieldLoads) {
    Registry::instance().add<Fielded>();
    TestContent content;
    content.templ("Spawned", {{"name", "Spawned"}});
    content.scene("S", {{{"name", "Target"}},
                        {{"name", "Holder"},
                         {"components",
                          {{{"type", "Fielded"},
                            {"count", 3},
                            {"speed", 1.5},
                            {"flag", true},
                            {"text", "hi"},
                            {"offset", {1, 2}},
                            {"tint", "#FF000080"},
                            {"kind", "hard"},
                            {"numbers", {1, 2, 3}},
                            {"target", "Target"},
                            {"spawn", "Spawned"}}}}}});
    auto engine = content.engine("S");
    // A failed load would leave no Holder to look up, so the test stops here and prints the
    // loader's error.
    ASSERT_EQ(engine->activeSceneName(), "S") << engine->lastError();
    auto* f = engine->findObject("Holder")->getComponent<Fielded>();
    EXPECT_EQ(f->count, 3);
    EXPECT_FLOAT_EQ(f->speed, 1.5f);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->text, "hi");
    EXPECT_EQ(f->offset, Vec2(1, 2));
    // The last two hex digits of the colour are its alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(f->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(f->kind, Fielded::Kind::Hard);
    EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->target.get(), engine->findObject("Target"));
    ASSERT_TRUE(f->spawn);
    // A reference that is set could still lead to an unusable template, so a copy is made from it
    // as well.
    EXPECT_NE(engine->instantiate(f->spawn, {0, 0, 0}), nullptr);
}

TEST(Content, BadContentFailsTheLoadWithOneClearMessageAndKeepsTheScene) {
    Registry::instance().add<Fielded>();
    struct Case {
        const char* name;
        std::string sceneText;
        // Each part is searched for on its own, so the wording between the parts may change
        // without breaking the test.
        std::vector<std::string> expectedParts;
    };
    // Wraps one component in an otherwise valid scene, so the component is the only thing that can
    // fail the load.
    auto sceneWith = [](const json& component) {
        return json{{"version", 1}, {"objects", {{{"name", "Obj"}, {"components", {component}}}}}}.dump();
    };
    // The path case points at scenes/Good.json, which does exist, so its refusal must come from
    // the form of the name and not from a missing file. The misspelled keys check that an unknown
    // key is an error and is not passed over.
    const Case cases[] = {
        {"malformed JSON", "{\"version\": 1, \"objects\": [", {"Bad.json", "not valid JSON"}},
        {"unknown component", sceneWith({{"type", "NoSuchThing"}}), {"Bad.json", "'Obj'", "unknown component type 'NoSuchThing'"}},
        {"unknown field", sceneWith({{"type", "Fielded"}, {"cuont", 1}}), {"'Obj'", "Fielded", "unknown field 'cuont'"}},
        {"wrong type", sceneWith({{"type", "Fielded"}, {"count", "three"}}), {"'Obj'", "Fielded", "'count'", "expected an integer"}},
        {"bad enum", sceneWith({{"type", "Fielded"}, {"kind", "medium"}}), {"'kind'", "unknown value 'medium'", "easy, hard"}},
        {"dangling reference", sceneWith({{"type", "Fielded"}, {"target", "Nobody"}}), {"'target'", "no object 'Nobody'"}},
        {"missing template", sceneWith({{"type", "Fielded"}, {"spawn", "Ghost"}}), {"'spawn'", "Ghost.json", "cannot be opened"}},
        {"template name as a path", sceneWith({{"type", "Fielded"}, {"spawn", "../scenes/Good"}}), {"'spawn'", "not a plain name"}},
        {"no version", json{{"objects", json::array()}}.dump(), {"Bad.json", "'version'"}},
        {"unknown object key", json{{"version", 1}, {"objects", {{{"name", "Obj"}, {"postion", {1, 2}}}}}}.dump(), {"'Obj'", "unknown key 'postion'"}},
    };
    for (const Case& c : cases) {
        const testing::DamagedSceneLoad load = testing::loadDamagedScene(c.sceneText);
        EXPECT_FALSE(load.loaded) << c.name;
        for (const std::string& part : c.expectedParts) {
            EXPECT_NE(load.error.find(part), std::string::npos) << c.name << ": '" << part << "' not in: " << load.error;
        }
        EXPECT_EQ(load.activeScene, "Good") << c.name;
        EXPECT_TRUE(load.goodObjectStays) << c.name;
        // Obj itself is well formed in most cases, and still must not be left behind when
        // something inside it fails.
        EXPECT_FALSE(load.anyOfItsObjects) << c.name;
    }
}

TEST(Content, BuildListWithAPathOutsideTheContentIsRefused) {
    TestContent content;
    content.write("build.json", R"({"version": 1, "scenes": [{"name": "Evil", "file": "../../etc/passwd"}]})");
    // Built by hand because the result of loadContent() is what is checked here.
    Engine engine(content.dir());
    EXPECT_FALSE(engine.loadContent());
    EXPECT_NE(engine.lastError().find("inside the content folder"), std::string::npos);
}

TEST(Content, ObjectsMadeFromTemplatesTakeOverrides) {
    Registry::instance().add<Fielded>();
    TestContent content;
    // The child's target is written relative to the template, so it has to lead to a different
    // object in each copy.
    content.templ("Thing", {{"name", "Thing"},
                            {"components", {{{"type", "Fielded"}, {"count", 1}}}},
                            {"children", {{{"name", "Part"}, {"components", {{{"type", "Fielded"}, {"target", "."}}}}}}}});
    // An override is keyed by component type and field. It changes A alone: B, from the same
    // template, keeps the count of 1.
    content.scene("S", {{{"name", "A"}, {"template", "Thing"}, {"position", {2, 1}}, {"set", {{"Fielded.count", 7}}}},
                        {{"name", "B"}, {"template", "Thing"}}});
    auto engine = content.engine("S");
    ASSERT_EQ(engine->activeSceneName(), "S") << engine->lastError();
    GameObject* a = engine->findObject("A");
    EXPECT_EQ(a->getComponent<Fielded>()->count, 7);
    EXPECT_EQ(engine->findObject("B")->getComponent<Fielded>()->count, 1);
    EXPECT_EQ(a->find("Part")->getComponent<Fielded>()->target.get(), a);  // "." is the template's root
    // The scene gives two numbers for the position, which leaves z at 0.
    EXPECT_EQ(a->position(), Vec3(2, 1, 0));
}

TEST(RandomSource, HalfOpenRangesInBothDirections) {
    struct Case {
        int first, second, low, high;
    };
    // The first bound can be drawn and the second cannot, whichever is larger: 0 to -250 gives
    // -249 to 0, and 10 to 7 gives 8, 9 and 10. Equal bounds give that one value.
    const Case cases[] = {{0, 3, 0, 2}, {0, -250, -249, 0}, {5, 6, 5, 5}, {-3, 3, -3, 2}, {4, 4, 4, 4}, {10, 7, 8, 10}};
    for (const Case& c : cases) {
        // The fixed seed makes each run draw the same values, so the check on complete coverage
        // below cannot fail by chance from one run to the next.
        Random random(42);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int value = random.range(c.first, c.second);
            ASSERT_GE(value, c.low) << c.first << ".." << c.second;
            ASSERT_LE(value, c.high) << c.first << ".." << c.second;
            seen.insert(value);
        }
        // All drawn values are within the limits by now, so a matching count means none was left
        // out. The widest range has 250 values for 5000 draws.
        EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << "every value drawn for " << c.first << ".." << c.second;
    }
    // Equal seeds have to give equal sequences.
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
}  // namespace zeplara
