#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zeplara {

class Registry;

// One state of an animator: a still (one frame) or a sequence shown at `framesPerSecond`.
// An empty frame name shows nothing.
struct AnimatorState {
    std::string name;
    std::vector<std::string> frames;
    float framesPerSecond = 0.0f;
    bool loop = true;
};

// A test of one parameter: a bool equal to `flag`, or a float above or below `threshold`.
struct AnimatorCondition {
    enum class Kind { BoolIs, FloatAbove, FloatBelow };
    Kind kind = Kind::BoolIs;
    std::string parameter;
    // Where `parameter` stands among the declared bools or floats (in name order).
    int index = 0;
    bool flag = false;
    float threshold = 0.0f;
};

// Leads from any of `from` (or from every state when `fromAny`) to `to` once every condition
// holds, and, with `atEnd`, once a non-looping sequence has shown its last frame.
struct AnimatorTransition {
    std::vector<int> from;
    bool fromAny = false;
    int to = 0;
    std::vector<AnimatorCondition> when;
    bool atEnd = false;
};

// The rules of content/animators/<name>.json: declared parameters with their defaults, the
// states, the initial state and the transitions, tried in file order. Registers the asset kind
// "animator", so a scene naming a missing or malformed animator fails to load.
class AnimatorDefinition final {
public:
    std::map<std::string, bool, std::less<>> bools;
    std::map<std::string, float, std::less<>> floats;
    // The same names in the same order, for a quick scan: an animator has only a few.
    std::vector<std::string> boolNames;
    std::vector<std::string> floatNames;
    std::vector<AnimatorState> states;
    int initialState = 0;
    std::vector<AnimatorTransition> transitions;
    // For each state, the transitions that can leave it (from it or from any state, to another
    // one) in file order: transitionsFrom[transitionsStart[s]] up to transitionsStart[s + 1].
    // A step tries only these, instead of reading every transition's list of states.
    std::vector<int> transitionsFrom;
    std::vector<size_t> transitionsStart;

    // Fills this from a parsed file; false with `error` naming the offending entry. Frame names
    // must be sprites of `contentDir`.
    bool parse(const nlohmann::json& document, const std::string& contentDir, std::string& error);
    // Where a declared parameter stands in name order (as conditions' `index`), or -1.
    int boolIndex(std::string_view name) const;
    int floatIndex(std::string_view name) const;
    // The index of the state called `name`, or -1.
    int stateIndex(const std::string& name) const;
    // Fills transitionsFrom and transitionsStart from the states and transitions (parse() does).
    void indexTransitions();

    // The parsed file content/animators/<name>.json, read once per process; null when missing
    // or malformed, with the reason in `error`. The pointer stays valid for the process.
    static const AnimatorDefinition* find(const std::string& contentDir, const std::string& name, std::string& error);
    // Forgets what was read, so changed files are read again (tests); earlier pointers stay valid.
    static void clear();
    // The asset kind "animator": a scene naming a missing or malformed animator fails to load.
    static void registerAssetKind(Registry& registry);
};

}  // namespace zeplara
