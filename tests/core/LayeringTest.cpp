#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Every `#include "folder/..."` in src/ must point at the folder itself or at one the layer table
// (src/layers.txt, also read by the build) lets it use.

namespace zeplara {
namespace {

namespace fs = std::filesystem;

using LayerTable = std::map<std::string, std::set<std::string>>;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rows of "folder: used folders"; "platform" stands for every platform row.
LayerTable parseTable(const std::string& text) {
    LayerTable table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream key(line.substr(0, colon));
        std::string folder;
        key >> folder;
        std::istringstream uses(line.substr(colon + 1));
        std::set<std::string>& row = table[folder];
        for (std::string used; uses >> used;) row.insert(used);
    }
    for (auto& [folder, uses] : table) {
        if (!uses.erase("platform")) continue;
        for (const auto& [other, unused] : table) {
            if (other.rfind("platform/", 0) == 0) uses.insert(other);
        }
    }
    return table;
}

// The table row a path under src/ belongs to: the longest row that is the path or a folder of it.
std::string rowOf(const LayerTable& table, const std::string& path) {
    std::string best;
    for (const auto& [folder, uses] : table) {
        const bool matches = path == folder || path.rfind(folder + "/", 0) == 0;
        if (matches && folder.size() > best.size()) best = folder;
    }
    return best;
}

// One message per include of `text` (the file `path` under src/) that leaves its layer.
std::vector<std::string> upwardIncludes(const LayerTable& table, const std::string& path, const std::string& text) {
    std::vector<std::string> faults;
    const std::string from = rowOf(table, path);
    if (from.empty()) {
        faults.push_back(path + ": its folder has no row in src/layers.txt");
        return faults;
    }
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string target = match[1];
        // A bare name is a header beside the file, or a library's own.
        if (target.find('/') == std::string::npos) continue;
        const std::string to = rowOf(table, target);
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (to.empty()) {
            faults.push_back(where + "includes \"" + target + "\", whose folder has no row in src/layers.txt");
        } else if (to != from && !table.at(from).count(to)) {
            faults.push_back(where + "includes \"" + target + "\", but " + from + " may not use " + to);
        }
    }
    return faults;
}

// The rows other than its own that the file `path` under src/ includes from.
std::set<std::string> includedRows(const LayerTable& table, const std::string& path, const std::string& text) {
    std::set<std::string> rows;
    const std::string from = rowOf(table, path);
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+/[^"]+)")re");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string to = rowOf(table, match[1]);
        if (!to.empty() && to != from) rows.insert(to);
    }
    return rows;
}

// One message per folder a row names that none of the row's sources (path under src/ to text)
// include from: a loose row would let the build link a library the folder does not need.
std::vector<std::string> unusedUses(const LayerTable& table, const std::map<std::string, std::string>& sources) {
    std::map<std::string, std::set<std::string>> used;
    for (const auto& [path, text] : sources) {
        const std::set<std::string> rows = includedRows(table, path, text);
        used[rowOf(table, path)].insert(rows.begin(), rows.end());
    }
    std::vector<std::string> faults;
    for (const auto& [folder, uses] : table) {
        for (const std::string& named : uses) {
            if (!used[folder].count(named)) faults.push_back(folder + " names " + named + ", which none of its sources include");
        }
    }
    return faults;
}

std::map<std::string, std::string> gameSources() {
    const fs::path src = fs::path(ZEPLARA_SOURCE_DIR) / "src";
    std::map<std::string, std::string> sources;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        sources[fs::relative(entry.path(), src).generic_string()] = readFile(entry.path());
    }
    return sources;
}

const LayerTable& gameTable() {
    static const LayerTable table = parseTable(readFile(fs::path(ZEPLARA_SOURCE_DIR) / "src" / "layers.txt"));
    return table;
}

TEST(Layering, EveryIncludeInTheSourcesKeepsToItsLayer) {
    const fs::path src = fs::path(ZEPLARA_SOURCE_DIR) / "src";
    ASSERT_FALSE(gameTable().empty()) << "src/layers.txt has no rows";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        ++files;
        const std::string path = fs::relative(entry.path(), src).generic_string();
        for (const std::string& fault : upwardIncludes(gameTable(), path, readFile(entry.path()))) {
            ADD_FAILURE() << fault;
        }
    }
    EXPECT_GT(files, 0) << "no sources found under " << src;
}

TEST(Layering, EachRowNamesOnlyFoldersItsSourcesUse) {
    for (const std::string& fault : unusedUses(gameTable(), gameSources())) ADD_FAILURE() << fault;
}

TEST(Layering, TheTableGoesOneWay) {
    // A row may only use rows above it in the file: a loop would let two folders call each other.
    const std::string text = readFile(fs::path(ZEPLARA_SOURCE_DIR) / "src" / "layers.txt");
    const LayerTable table = parseTable(text);
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream key(line.substr(0, colon));
        std::string folder;
        key >> folder;
        for (const std::string& used : table.at(folder)) {
            EXPECT_TRUE(seen.count(used)) << folder << " uses " << used << ", which is not below it in src/layers.txt";
        }
        seen.insert(folder);
    }
}

// The checker itself, on a small table: each case is a file and its text, and the faults it must name.
TEST(Layering, TheCheckNamesTheFileAndLineOfAnUpwardInclude) {
    const LayerTable table = parseTable(
        "platform/base:\n"
        "platform/core: platform/base  # the engine\n"
        "state: platform\n"
        "level: state platform\n");
    struct Case {
        const char* path;
        const char* text;
        std::vector<std::string> faults;
    } cases[] = {
        {"level/Hud.cpp",
         "#include \"level/Hud.h\"\n#include \"state/Game.h\"\n#include \"platform/core/Engine.h\"\n",
         {}},
        {"state/Game.cpp", "#include <map>\n\n#include \"level/Hud.h\"\n",
         {"state/Game.cpp:3: includes \"level/Hud.h\", but state may not use level"}},
        {"platform/core/Engine.cpp", "  #  include \"state/Game.h\"\n",
         {"platform/core/Engine.cpp:1: includes \"state/Game.h\", but platform/core may not use state"}},
        {"platform/base/Log.cpp", "#include \"platform/core/Engine.h\"\n",
         {"platform/base/Log.cpp:1: includes \"platform/core/Engine.h\", but platform/base may not use platform/core"}},
        {"state/Game.cpp", "#include \"menus/Shop.h\"\n",
         {"state/Game.cpp:1: includes \"menus/Shop.h\", whose folder has no row in src/layers.txt"}},
        {"menus/Shop.cpp", "#include \"state/Game.h\"\n", {"menus/Shop.cpp: its folder has no row in src/layers.txt"}},
        {"state/Game.cpp", "// #include \"level/Hud.h\" was here\n#include \"Local.h\"\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(upwardIncludes(table, c.path, c.text), c.faults) << c.path << "\n" << c.text;
}

// The looseness check on a small table: each case is a folder's sources and the faults to name.
TEST(Layering, TheCheckNamesEachFolderARowNamesButItsSourcesDoNotUse) {
    const LayerTable table = parseTable(
        "platform/base:\n"
        "platform/core: platform/base\n"
        "state: platform/core platform/base\n"
        "level: state platform\n");
    struct Case {
        const char* name;
        std::map<std::string, std::string> sources;
        std::vector<std::string> faults;
    } cases[] = {
        {"every use included somewhere",
         {{"platform/core/Engine.cpp", "#include \"platform/base/Log.h\"\n"},
          {"state/Game.h", "#include \"platform/core/Engine.h\"\n"},
          {"state/Game.cpp", "#include \"state/Game.h\"\n#include \"platform/base/Log.h\"\n"},
          {"level/Hud.cpp", "#include \"state/Game.h\"\n#include \"platform/core/Engine.h\"\n#include \"platform/base/Log.h\"\n"}},
         {}},
        {"a use only mentioned in a comment, and a folder named through \"platform\"",
         {{"platform/core/Engine.cpp", "#include \"platform/base/Log.h\"\n"},
          {"state/Game.cpp", "#include \"platform/core/Engine.h\"\n// #include \"platform/base/Log.h\"\n"},
          {"level/Hud.cpp", "#include \"state/Game.h\"\n#include \"platform/core/Engine.h\"\n"}},
         {"level names platform/base, which none of its sources include",
          "state names platform/base, which none of its sources include"}},
    };
    for (const Case& c : cases) EXPECT_EQ(unusedUses(table, c.sources), c.faults) << c.name;
}

}  // namespace
}  // namespace zeplara
