/*
 * Compares the components that the register functions make known with those the headers declare.
 * declaredIn reads the declarations from the source text, registeredBy asks a Registry what one
 * function added to it, and the first test wants both sets equal for each listed folder, then for
 * the whole of src/ and for registerGame. The other test loads a scene whose button is bound to an
 * action that does not exist and expects the load to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/RegisterActors.h"
#include "app/RegisterGame.h"
#include "characters/RegisterCharacters.h"
#include "core/TestContent.h"
#include "demo/RegisterDemo.h"
#include "level/RegisterLevel.h"
#include "menus/RegisterMenus.h"
#include "objects/RegisterObjects.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/RegisterCore.h"
#include "platform/core/Registry.h"
#include "platform/ui/RegisterUi.h"
#include "player/RegisterPlayer.h"
#include "presentation/RegisterPresentation.h"
#include "sound/RegisterSound.h"
#include "state/RegisterState.h"
#include "tutorial/RegisterTutorial.h"

namespace zeplara {
namespace {

namespace fs = std::filesystem;

// The component classes the headers under src/<folder> declare (every folder for "").
std::set<std::string> declaredIn(const std::string& folder) {
    // Anchored at the start of the line, so neither a commented-out declaration nor a #define of
    // the macro counts as a component.
    const std::regex declaration(R"(^\s*ZEPLARA_COMPONENT\((\w+)\))");
    std::set<std::string> names;
    // Joining an empty folder leaves src/ itself, which is how "" comes to mean every folder. The
    // walk goes into subfolders too.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZEPLARA_SOURCE_DIR) / "src" / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (std::regex_search(line, match, declaration)) names.insert(match[1]);
        }
    }
    return names;
}

std::set<std::string> registeredBy(void (*registerFolder)(Registry&)) {
    // A new Registry for each call, so the names can only come from the function under test.
    Registry fresh;
    registerFolder(fresh);
    const std::vector<std::string> names = fresh.componentNames();
    return {names.begin(), names.end()};
}

// A component left out of its folder's call would be unknown to every scene that names it; one
// registered by another folder's call would tie that folder to a layer it need not know.
TEST(Registration, EachFolderMakesKnownExactlyTheComponentsItsHeadersDeclare) {
    struct Case {
        const char* folder;
        void (*registerFolder)(Registry&);
    } cases[] = {
        {"platform/core", registerCore},
        {"platform/audio", registerAudio},
        {"platform/ui", registerUi},
        {"state", registerState},
        {"sound", registerSound},
        {"characters", registerCharacters},
        {"objects", registerObjects},
        {"player", registerPlayer},
        {"actors", registerActors},
        {"presentation", registerPresentation},
        {"level", registerLevel},
        {"menus", registerMenus},
        {"tutorial", registerTutorial},
        {"demo", registerDemo},
        {"app", registerApp},
    };
    std::set<std::string> everyFolders;
    for (const Case& c : cases) {
        const std::set<std::string> registered = registeredBy(c.registerFolder);
        EXPECT_EQ(registered, declaredIn(c.folder)) << c.folder;
        everyFolders.insert(registered.begin(), registered.end());
    }
    // Guards the table above: a component declared in a folder without a case shows up in
    // declaredIn("") but not in the collected set.
    EXPECT_EQ(everyFolders, declaredIn("")) << "a folder declaring components has no case here";
    EXPECT_EQ(registeredBy(registerGame), everyFolders) << "the game's call leaves out a folder";
}

TEST(Content, AMisspeltBoundActionFailsTheLoad) {
    testing::TestContent content;
    content.scene("S", nlohmann::json::array({{{"name", "Button"},
                                               {"components", {{{"type", "ButtonBinding"}, {"onClick", {"GameController.PlayButon"}}}}}}}));
    auto engine = content.engine();
    EXPECT_FALSE(engine->loadSceneNow("S"));
    // Looks for the misspelt name in the message, so a load that fails for some other reason does
    // not pass.
    EXPECT_NE(engine->lastError().find("no action named 'GameController.PlayButon'"), std::string::npos) << engine->lastError();
}

}  // namespace
}  // namespace zeplara
