// Damages the shipped content in many small ways and plays each result for a few steps in
// process: every case must end in a clean run or a clear error naming a file, never a crash,
// an exception or a hang. Deterministic: the same seed gives the same cases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "platform/audio/SoundDefinition.h"
#include "platform/audio/Synthesizer.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/ui/AnimatorDefinition.h"
#include "platform/ui/SpriteAssets.h"

namespace zeplara {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr uint64_t SEED = 0x5eed2024;
constexpr int CASES = 300;

// ZEPLARA_FUZZ_CASES=5000 runs a longer search by hand; the suite runs the fixed few hundred.
int caseCount() {
    const char* wanted = std::getenv("ZEPLARA_FUZZ_CASES");
    const int count = wanted ? std::atoi(wanted) : 0;
    return count > 0 ? count : CASES;
}
// Enough steps for every object to be created, started and stepped a few times.
constexpr long long STEPS_PER_CASE = 12;

// A small fixed generator (splitmix64): the same numbers on every machine and library.
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }

private:
    uint64_t state_;
};

// Stand-ins put into the JSON tree, then swapped for text no JSON value can hold (numbers
// beyond a double, bytes that are not UTF-8, nesting without end).
const char* const OVERFLOW_MARK = "@@overflow@@";
const char* const BAD_UTF8_MARK = "@@badutf8@@";
const char* const DEEP_MARK = "@@deep@@";

std::string readText(const fs::path& path) { return testing::fileText(path); }

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every value of the tree, parents before children, with a way back to it.
void collect(json& node, std::vector<json*>& out) {
    out.push_back(&node);
    if (node.is_object()) {
        for (auto& item : node.items()) collect(item.value(), out);
    } else if (node.is_array()) {
        for (auto& element : node) collect(element, out);
    }
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// One kind of damage applied to the text of one file; returns what was done, for messages.
std::string damage(std::string& text, const std::string& fileStem, Dice& dice) {
    if (dice.below(12) == 0) {
        const size_t cut = dice.below(text.size());
        text.resize(cut);
        return "cut at byte " + std::to_string(cut);
    }
    json document = json::parse(text);
    std::vector<json*> values;
    collect(document, values);
    json& target = *values[dice.below(values.size())];
    std::string what;
    switch (dice.below(13)) {
        case 0: {  // a key deleted
            std::vector<json*> objects;
            for (json* value : values) {
                if (value->is_object() && !value->empty()) objects.push_back(value);
            }
            if (objects.empty()) return "nothing";
            json& object = *objects[dice.below(objects.size())];
            auto it = object.begin();
            std::advance(it, static_cast<long>(dice.below(object.size())));
            what = "deleted key " + it.key();
            object.erase(it);
            break;
        }
        case 1: {  // a value of the wrong type
            const json choices[] = {json("text"), json(3), json(-0.5), json(true), json(nullptr), json::array(),
                                    json::object(), json::array({1, 2, 3})};
            target = choices[dice.below(std::size(choices))];
            what = "wrong type " + target.dump();
            break;
        }
        case 2: {  // a huge number, or one just past what a float holds
            const double choices[] = {1e30, -1e30, 1e308, -1e39, 3.5e38, 1e9, -1e9, 0.0, -1.0};
            target = choices[dice.below(std::size(choices))];
            what = "number " + target.dump();
            break;
        }
        case 3:
            target = OVERFLOW_MARK;
            what = "number beyond a double";
            break;
        case 4:
            target = std::string(dice.below(2) ? 100000 : 300, 'W');
            what = "long string";
            break;
        case 5:
            target = BAD_UTF8_MARK;
            what = "bytes that are not UTF-8";
            break;
        case 6:
            target = DEEP_MARK;
            what = "nesting without end";
            break;
        case 7: {  // an unknown name where a name stands
            std::vector<json*> strings;
            for (json* value : values) {
                if (value->is_string()) strings.push_back(value);
            }
            if (strings.empty()) return "nothing";
            *strings[dice.below(strings.size())] = dice.below(2) ? "NoSuchName" : "Missing/Path/Nowhere";
            what = "unknown name";
            break;
        }
        case 8: {  // an unknown key next to known ones
            std::vector<json*> objects;
            for (json* value : values) {
                if (value->is_object()) objects.push_back(value);
            }
            (*objects[dice.below(objects.size())])["unknwonKey"] = 1;
            what = "unknown key";
            break;
        }
        case 9: {  // a template that holds itself, or children nested deep
            std::vector<json*> objects;
            for (json* value : values) {
                if (value->is_object() && value->contains("name")) objects.push_back(value);
            }
            if (objects.empty()) return "nothing";
            json& object = *objects[dice.below(objects.size())];
            if (dice.below(2)) {
                object["children"] = json::array({{{"name", "Loop"}, {"template", fileStem}}});
                what = "template holding " + fileStem;
            } else {
                json chain = {{"name", "Leaf"}};
                for (int i = 0; i < 40; ++i) chain = {{"name", "N"}, {"children", {chain}}};
                object["children"] = json::array({chain});
                what = "children 40 deep";
            }
            break;
        }
        case 11: {  // an array grown far past anything the game holds
            std::vector<json*> arrays;
            for (json* value : values) {
                if (value->is_array() && !value->empty()) arrays.push_back(value);
            }
            if (arrays.empty()) return "nothing";
            json& array = *arrays[dice.below(arrays.size())];
            const json first = array[0];
            for (int i = 0; i < 2000; ++i) array.push_back(first);
            what = "array grown by 2000";
            break;
        }
        case 12: {  // a huge count or a long duration where a number stands
            std::vector<json*> numbers;
            for (json* value : values) {
                if (value->is_number()) numbers.push_back(value);
            }
            if (numbers.empty()) return "nothing";
            const json choices[] = {json(1000), json(20000), json(1000000), json(600.0), json(3600.0), json(86400.0)};
            json& number = *numbers[dice.below(numbers.size())];
            number = choices[dice.below(std::size(choices))];
            what = "huge number " + number.dump();
            break;
        }
        default: {  // an array emptied or grown
            std::vector<json*> arrays;
            for (json* value : values) {
                if (value->is_array()) arrays.push_back(value);
            }
            if (arrays.empty()) return "nothing";
            json& array = *arrays[dice.below(arrays.size())];
            if (!array.empty() && dice.below(2)) {
                array.clear();
                what = "array emptied";
            } else {
                for (int i = 0; i < 50; ++i) array.push_back(array.empty() ? json(1) : array[0]);
                what = "array grown";
            }
            break;
        }
    }
    text = document.dump(1);
    text = replaceAll(text, std::string("\"") + OVERFLOW_MARK + "\"", dice.below(2) ? "1e999" : "-1E400");
    text = replaceAll(text, BAD_UTF8_MARK, "bad\xFF\xC3(\xED\xA0\x80");
    text = replaceAll(text, std::string("\"") + DEEP_MARK + "\"",
                      std::string(100000, '[') + std::string(100000, ']'));
    return what;
}

class ContentFuzz : public ::testing::Test {
protected:
    void SetUp() override { Log::setStderrEnabled(false); }
    void TearDown() override {
        Log::setStderrEnabled(true);
        Log::takeCaptured();
    }
    testing::TempFolder root_{"fuzz"};
};

TEST_F(ContentFuzz, DamagedContentEndsInACleanRunOrAnErrorNamingAFile) {
    const fs::path shipped = ZEPLARA_CONTENT_DIR;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(fs::relative(entry.path(), shipped).string());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 40u);
    std::vector<std::string> scenes;
    {
        Engine probe(shipped.string());
        ASSERT_TRUE(probe.loadContent()) << probe.lastError();
        for (const SceneEntry& entry : probe.buildList()) scenes.push_back(entry.name);
    }

    Dice dice(SEED);
    int failedLoads = 0;
    const int cases = caseCount();
    for (int i = 0; i < cases; ++i) {
        const fs::path caseDir = root_ / ("case" + std::to_string(i));
        const fs::path content = caseDir / "content";
        fs::create_directories(caseDir / "data");
        fs::copy(shipped, content, fs::copy_options::recursive);

        const std::string file = files[dice.below(files.size())];
        std::string text = readText(content / file);
        const std::string what = damage(text, fs::path(file).stem().string(), dice);
        writeText(content / file, text);
        // The damaged scene itself, or any scene (the damaged file may be one it uses).
        std::string scene = scenes[dice.below(scenes.size())];
        if (file.rfind("scenes/", 0) == 0) scene = fs::path(file).stem().string();
        const std::string label = "case " + std::to_string(i) + ": " + file + ", " + what + ", scene " + scene;

        // ZEPLARA_FUZZ_LIST=1 names each case as it starts, to find the one that hangs.
        if (std::getenv("ZEPLARA_FUZZ_LIST")) std::printf("%s\n", label.c_str());
        RunOptions options;
        options.contentDir = content.string();
        options.dataDir = (caseDir / "data").string();
        options.scene = scene;
        options.steps = STEPS_PER_CASE;
        options.seed = static_cast<uint64_t>(i) + 1;
        {
            GameRun runner(options);
            bool ok = false;
            ASSERT_NO_THROW(ok = runner.play()) << label;
            if (!ok) {
                ++failedLoads;
                const std::string& error = runner.error();
                EXPECT_NE(error.find(".json"), std::string::npos) << label << ": " << error.substr(0, 300);
                EXPECT_EQ(validUtf8(error), error) << label;
                EXPECT_LT(error.size(), 2000u) << label;
            } else {
                EXPECT_EQ(runner.framesRun(), STEPS_PER_CASE) << label;
            }
            std::string summary;
            ASSERT_NO_THROW(summary = runner.summaryText()) << label;
            json parsed;
            EXPECT_NO_THROW(parsed = json::parse(summary)) << label;
        }
        // Sounds and music are read when first played: read and render the damaged one now (a
        // hang here ends the test by its timeout).
        if (file.rfind("sounds/", 0) == 0 || file.rfind("music/", 0) == 0) {
            try {
                const PcmClip clip = synthesize(loadSoundDefinition((content / file).string(), fs::path(file).stem().string()));
                EXPECT_LE(clip.durationSeconds(), MAX_CLIP_SECONDS + 1.0) << label;
            } catch (const SoundDefinitionError& error) {
                EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << label << ": " << error.what();
            }
        }
        AnimatorDefinition::clear();
        SpriteAssets::clear();
        Log::takeCaptured();
        std::error_code ignored;
        fs::remove_all(caseDir, ignored);
    }
    // Most kinds of damage must be caught at load; a fuzzer that never trips one tests nothing.
    EXPECT_GT(failedLoads, cases / 10);
}

}  // namespace
}  // namespace zeplara
