/*
 * Turns an animator's JSON file into checked rules in which parameters and states are found by
 * index, and keeps the outcome for later requests. find() looks the path up in a cache and, on the
 * first request, reads the file and runs parse(). Parameters come first, then states, then
 * transitions, because each part is checked against the ones before it; indexTransitions() then
 * builds the per-state lists. The first problem met stops the parse, and its text travels back
 * through `error`. clear() empties the cache but keeps the definitions alive.
 */
#include "platform/ui/AnimatorDefinition.h"

#include <cmath>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/base/JsonFile.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/Registry.h"
#include "platform/ui/SpriteAssets.h"

namespace zeplara {

using nlohmann::json;

namespace {

// Holds the outcome of one read: a definition, or null with the reason in `error`. Failures are
// kept as well, so a bad file is not read again until clear().
struct LoadedAnimator {
    std::unique_ptr<AnimatorDefinition> definition;
    std::string error;
};

// Keyed by the full path, so the same name under two content directories gives two entries.
std::map<std::string, LoadedAnimator>& cache() {
    static std::map<std::string, LoadedAnimator> loaded;
    return loaded;
}

// Animators keep pointers to their rules, so cleared rules live on here.
std::vector<std::unique_ptr<AnimatorDefinition>>& retiredAnimators() {
    static std::vector<std::unique_ptr<AnimatorDefinition>> list;
    return list;
}

// Parameters, thresholds and frame rates beyond this are mistakes (and 1e308 is no float).
constexpr double MAX_ANIMATOR_NUMBER = 1.0e6;

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
}

// Far above the game's own (6 states of 4 frames, 6 transitions, 4 parameters): every
// transition and condition is tested each step, and each state name is looked up in a list.
constexpr size_t MAX_STATES = 64;
constexpr size_t MAX_FRAMES = 256;
constexpr size_t MAX_TRANSITIONS = 256;
constexpr size_t MAX_PARAMETERS = 64;

// False with `error` set when `value` has more than `most` entries.
bool withinCount(const json& value, size_t most, std::string& error, const std::string& where) {
    if (value.size() <= most) return true;
    return fail(error, where, "has " + std::to_string(value.size()) + " entries, at most " + std::to_string(most));
}

}  // namespace

// The callback can answer only true or false, so the reason is logged here before it is lost. A
// successful check also leaves the definition in the cache for later find() calls.
void AnimatorDefinition::registerAssetKind(Registry& registry) {
    registry.registerAssetKind("animator", [](const std::string& contentDir, const std::string& name) {
        std::string error;
        if (AnimatorDefinition::find(contentDir, name, error)) return true;
        Log::error(error);
        return false;
    });
}

namespace {

// Gives the position in the map's key order, not in the file's: parameters written as "run", "air"
// get 1 and 0. The maps compare with std::less<>, so a string_view is looked up without building a
// string.
template <typename Parameters>
int indexIn(const Parameters& parameters, std::string_view name) {
    const auto found = parameters.find(name);
    return found == parameters.end() ? -1 : static_cast<int>(std::distance(parameters.begin(), found));
}

}  // namespace

int AnimatorDefinition::boolIndex(std::string_view name) const { return indexIn(bools, name); }

int AnimatorDefinition::floatIndex(std::string_view name) const { return indexIn(floats, name); }

int AnimatorDefinition::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Writes straight into the members and does not clear them first, so it needs a fresh object: a
// second run would append the names again and find its states duplicated. After a failure the
// object is partly filled and must be dropped, as find() does.
bool AnimatorDefinition::parse(const json& document, const std::string& contentDir, std::string& error) {
    if (!document.is_object()) return fail(error, "top", "expected an object");
    if (!document.contains("version") || !document["version"].is_number_integer()) {
        return fail(error, "top", "missing integer field 'version'");
    }
    if (document["version"] != 1) return fail(error, "version", "unsupported version " + JsonFile::quote(document["version"]));
    // Unknown keys are refused here and in the nested objects, so a misspelt optional key such as
    // "transition" is reported instead of being silently skipped.
    for (const auto& [key, value] : document.items()) {
        if (key != "version" && key != "parameters" && key != "states" && key != "initial" && key != "transitions") {
            return fail(error, "top", "unknown key '" + printableText(key, 60) + "'");
        }
    }
    if (document.contains("parameters")) {
        const json& parameters = document["parameters"];
        if (!parameters.is_object()) return fail(error, "parameters", "expected an object of name: default");
        if (!withinCount(parameters, MAX_PARAMETERS, error, "parameters")) return false;
        for (const auto& [name, value] : parameters.items()) {
            // The JSON type picks the table: true and false make a bool, while 0 and 1 make
            // floats. The range is tested on the double, before the value is narrowed to float.
            if (value.is_boolean()) bools[name] = value.get<bool>();
            else if (value.is_number() && std::fabs(value.get<double>()) <= MAX_ANIMATOR_NUMBER) floats[name] = value.get<float>();
            else return fail(error, "parameters." + printableText(name, 60), "expected true, false or a number");
        }
    }
    // Copied only once the maps are complete, since a later insertion could shift positions. Entry
    // i here is then the parameter for which boolIndex() or floatIndex() returns i.
    for (const auto& entry : bools) boolNames.push_back(entry.first);
    for (const auto& entry : floats) floatNames.push_back(entry.first);
    if (!document.contains("states") || !document["states"].is_array() || document["states"].empty()) {
        return fail(error, "states", "expected a non-empty array");
    }
    if (!withinCount(document["states"], MAX_STATES, error, "states")) return false;
    for (size_t i = 0; i < document["states"].size(); ++i) {
        const json& node = document["states"][i];
        const std::string where = "states[" + std::to_string(i) + "]";
        if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
            return fail(error, where, "a state needs a 'name'");
        }
        AnimatorState state;
        state.name = node["name"].get<std::string>();
        // The new state is not in the list yet, so this compares it with the earlier ones only.
        // Names must be unique because stateIndex() returns the first match, and a second state of
        // that name could not be reached by name.
        if (stateIndex(state.name) >= 0) return fail(error, where, "duplicate state '" + printableText(state.name, 60) + "'");
        for (const auto& [key, value] : node.items()) {
            if (key != "name" && key != "sprite" && key != "frames" && key != "fps" && key != "loop") {
                return fail(error, where, "unknown key '" + printableText(key, 60) + "'");
            }
        }
        // The two sides are equal when both keys are present or both are missing, so one test
        // refuses both cases.
        if (node.contains("sprite") == node.contains("frames")) {
            return fail(error, where, "give either 'sprite' (a still) or 'frames' (a sequence)");
        }
        if (node.contains("sprite")) {
            if (!node["sprite"].is_string()) return fail(error, where + ".sprite", "expected a sprite name");
            // A still becomes a sequence of one frame, and its framesPerSecond stays 0.
            state.frames.push_back(node["sprite"].get<std::string>());
        } else {
            if (!node["frames"].is_array() || node["frames"].empty()) {
                return fail(error, where + ".frames", "expected a non-empty array of sprite names");
            }
            if (!withinCount(node["frames"], MAX_FRAMES, error, where + ".frames")) return false;
            for (const json& frame : node["frames"]) {
                if (!frame.is_string()) return fail(error, where + ".frames", "expected sprite names");
                state.frames.push_back(frame.get<std::string>());
            }
            // Needed for every 'frames' list, even one with a single entry.
            if (!node.contains("fps") || !node["fps"].is_number() || node["fps"].get<double>() <= 0.0 ||
                node["fps"].get<double>() > MAX_ANIMATOR_NUMBER) {
                return fail(error, where + ".fps", "a sequence needs a frame rate above 0");
            }
            state.framesPerSecond = node["fps"].get<float>();
        }
        if (node.contains("loop")) {
            if (!node["loop"].is_boolean()) return fail(error, where + ".loop", "expected true or false");
            state.loop = node["loop"].get<bool>();
        }
        // Checked while loading, so a missing sprite is reported with its state's position. Empty
        // names pass, as they stand for showing nothing.
        for (const std::string& frame : state.frames) {
            if (!frame.empty() && !SpriteAssets::exists(contentDir, frame)) {
                return fail(error, where, "no sprite named '" + printableText(frame, 60) + "'");
            }
        }
        states.push_back(std::move(state));
    }
    // Resolved after all states are read, so it may name any of them. Without the key,
    // initialState keeps its default 0, the first state in the file.
    if (document.contains("initial")) {
        if (!document["initial"].is_string()) return fail(error, "initial", "expected a state name");
        initialState = stateIndex(document["initial"].get<std::string>());
        if (initialState < 0) return fail(error, "initial", "no state '" + printableText(document["initial"].get<std::string>(), 60) + "'");
    }
    if (!document.contains("transitions")) {
        // Still needed with no transitions: transitionsStart must have one entry more than there
        // are states, here all 0, so that each state gets an empty range.
        indexTransitions();
        return true;
    }
    if (!document["transitions"].is_array()) return fail(error, "transitions", "expected an array");
    if (!withinCount(document["transitions"], MAX_TRANSITIONS, error, "transitions")) return false;
    for (size_t i = 0; i < document["transitions"].size(); ++i) {
        const json& node = document["transitions"][i];
        const std::string where = "transitions[" + std::to_string(i) + "]";
        if (!node.is_object()) return fail(error, where, "expected an object");
        for (const auto& [key, value] : node.items()) {
            if (key != "from" && key != "to" && key != "when" && key != "atEnd") {
                return fail(error, where, "unknown key '" + printableText(key, 60) + "'");
            }
        }
        AnimatorTransition transition;
        if (!node.contains("to") || !node["to"].is_string()) return fail(error, where + ".to", "expected a state name");
        transition.to = stateIndex(node["to"].get<std::string>());
        if (transition.to < 0) return fail(error, where + ".to", "no state '" + printableText(node["to"].get<std::string>(), 60) + "'");
        // A missing 'from' means any state, and a single name is wrapped in a list, so the loop
        // below handles one form: "idle" becomes ["idle"], and nothing becomes ["*"].
        const json from = node.value("from", json("*"));
        const json fromList = from.is_array() ? from : json::array({from});
        if (!withinCount(fromList, MAX_STATES, error, where + ".from")) return false;
        for (const json& name : fromList) {
            if (!name.is_string()) return fail(error, where + ".from", "expected state names or \"*\"");
            if (name.get<std::string>() == "*") {
                // The loop goes on after "*", so names listed beside it must still exist.
                transition.fromAny = true;
                continue;
            }
            const int index = stateIndex(name.get<std::string>());
            if (index < 0) return fail(error, where + ".from", "no state '" + printableText(name.get<std::string>(), 60) + "'");
            transition.from.push_back(index);
        }
        if (node.contains("atEnd")) {
            if (!node["atEnd"].is_boolean()) return fail(error, where + ".atEnd", "expected true or false");
            transition.atEnd = node["atEnd"].get<bool>();
        }
        // Without 'when' the condition list stays empty, so no parameter holds the transition
        // back.
        if (node.contains("when")) {
            if (!node["when"].is_object()) return fail(error, where + ".when", "expected an object of parameter: test");
            if (!withinCount(node["when"], MAX_PARAMETERS, error, where + ".when")) return false;
            for (const auto& [name, test] : node["when"].items()) {
                const std::string at = where + ".when." + printableText(name, 60);
                AnimatorCondition condition;
                condition.parameter = name;
                if (test.is_boolean()) {
                    // The kind of test decides which table is searched, so testing a float
                    // parameter against true is an error. Checking first also means the index
                    // below cannot be -1.
                    if (!bools.count(name)) return fail(error, at, "no bool parameter '" + printableText(name, 60) + "' is declared");
                    condition.kind = AnimatorCondition::Kind::BoolIs;
                    condition.index = boolIndex(name);
                    condition.flag = test.get<bool>();
                } else if (test.is_object() && test.size() == 1 && (test.contains("above") || test.contains("below"))) {
                    // Only an object with a single key gets here, so {"above": 1, "below": 3} is
                    // refused by the last branch.
                    if (!floats.count(name)) return fail(error, at, "no float parameter '" + printableText(name, 60) + "' is declared");
                    const bool above = test.contains("above");
                    const json& threshold = above ? test["above"] : test["below"];
                    if (!threshold.is_number() || std::fabs(threshold.get<double>()) > MAX_ANIMATOR_NUMBER) {
                        return fail(error, at, "expected a number from -1e6 to 1e6");
                    }
                    condition.kind = above ? AnimatorCondition::Kind::FloatAbove : AnimatorCondition::Kind::FloatBelow;
                    condition.index = floatIndex(name);
                    condition.threshold = threshold.get<float>();
                } else {
                    return fail(error, at, "expected true, false, {\"above\": x} or {\"below\": x}");
                }
                transition.when.push_back(condition);
            }
        }
        transitions.push_back(std::move(transition));
    }
    // Runs last because it stores positions in the finished transition list and compares them with
    // state indices.
    indexTransitions();
    return true;
}

// Builds one flat list plus the offsets where each state's part starts. Take three states and the
// transitions 0: any to 1, 1: from 1 to 0, 2: from 0 to 2. State 0 gets 0 and 2, state 1 gets 1,
// state 2 gets 0, so transitionsFrom is [0, 2, 1, 0] and transitionsStart is [0, 2, 3, 4].
void AnimatorDefinition::indexTransitions() {
    transitionsFrom.clear();
    transitionsStart.assign(1, 0);
    for (size_t state = 0; state < states.size(); ++state) {
        const int here = static_cast<int>(state);
        for (size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& transition = transitions[i];
            // Leaving out transitions into the state itself keeps a "from any" rule from entering
            // its target again while its conditions still hold.
            if (transition.to == here) continue;
            bool fromHere = transition.fromAny;
            // Collected into a flag instead of pushed here, so a state listed twice in 'from' gets
            // the transition once.
            for (int from : transition.from) fromHere = fromHere || from == here;
            if (fromHere) transitionsFrom.push_back(static_cast<int>(i));
        }
        // Pushed even when the state has no transitions; the end of its range is also the start of
        // the next.
        transitionsStart.push_back(transitionsFrom.size());
    }
}

void AnimatorDefinition::clear() {
    for (auto& [path, loaded] : cache()) {
        // Moving the unique_ptr hands over ownership without moving the definition, so pointers
        // given out by find() keep their address.
        if (loaded.definition) retiredAnimators().push_back(std::move(loaded.definition));
    }
    cache().clear();
}

const AnimatorDefinition* AnimatorDefinition::find(const std::string& contentDir, const std::string& name,
                                                   std::string& error) {
    const std::string path = contentDir + "/animators/" + name + ".json";
    auto found = cache().find(path);
    if (found == cache().end()) {
        LoadedAnimator result;
        json document;
        // The name is checked before the path is opened. A refused name is cached under that path
        // like any other failure.
        if (!ContentLoader::isPlainName(name)) {
            result.error = "animator name '" + printableText(name, 60) + "' is not a plain name";
        } else if (JsonFile::read(path, document, result.error)) {
            auto definition = std::make_unique<AnimatorDefinition>();
            std::string why;
            // Ownership passes to the result only after a full parse, so callers never receive a
            // half-filled definition.
            if (definition->parse(document, contentDir, why)) result.definition = std::move(definition);
            else result.error = path + ": " + why;
        }
        found = cache().emplace(path, std::move(result)).first;
    }
    error = found->second.error;
    return found->second.definition.get();
}

}  // namespace zeplara
