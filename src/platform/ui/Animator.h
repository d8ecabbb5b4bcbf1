#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class AnimatorDefinition;
class SpriteRenderer;

// Picks a state from the rules of content/animators/<controller>.json by its bool and float
// parameters and shows that state's frames on the object's SpriteRenderer (or UIImage).
// Time runs in physics steps, so animations freeze with the game at time scale 0 and replay
// identically in headless runs. Disabling it freezes the picture; enabling it (or the object
// becoming active) starts again from the initial state.
class Animator final : public Component {
    ZEPLARA_COMPONENT(Animator)
public:
    AssetRef controller;
    // Multiplies the frame rates.
    float speed = 1.0f;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStart() override;
    void onStep() override;
    void onActiveChanged(bool activeAndEnabled) override;

    // Parameters may be set before or after creation and whether or not the rules declare them;
    // undeclared ones are kept but no rule reads them. Unknown names read as false and 0.
    // Looked up by view: scripts set their parameters every step by literal names.
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;

    // A parameter's name with where it stood in the rules it was last used with, for a script
    // that sets it every step: the name is looked up again only when the rules differ. Keep one
    // per animator it is used with, and use it for bools or for floats, not both.
    class Parameter {
    public:
        explicit Parameter(std::string name) : name_(std::move(name)) {}
        const std::string& name() const { return name_; }

    private:
        friend class Animator;
        std::string name_;
        const AnimatorDefinition* rules_ = nullptr;
        bool forFloats_ = false;
        int index_ = -1;
    };
    // Characters set theirs every step, mostly to what they hold already: that is answered here.
    void setBool(Parameter& parameter, bool value) {
        if (parameter.rules_ == definition_ && !parameter.forFloats_ && parameter.index_ >= 0 &&
            declaredBools_[static_cast<size_t>(parameter.index_)] == (value ? 1 : 0)) {
            return;
        }
        setBoolAgain(parameter, value);
    }
    void setFloat(Parameter& parameter, float value);

    // The current state's name; empty before the rules are loaded or when they failed to load.
    const std::string& currentState() const;
    // Seconds of game time spent in the current state, times `speed`.
    float stateTime() const { return stateTime_; }
    // Jumps to a state by name from its first frame; false (nothing changes) if there is none.
    bool play(const std::string& stateName);

private:
    void enter(int state);
    void keepFrames();
    void chooseState();
    // `recheck` compares the sprite's name even on a frame already put in place.
    void showFrame(bool recheck);
    int indexOf(Parameter& parameter, bool forFloats) const;
    void setBoolAgain(Parameter& parameter, bool value);
    void changeBool(size_t index, bool value);
    void changeFloat(size_t index, float value);
    const AnimatorDefinition* definition_ = nullptr;
    // The rules' own parameters, in their declared order, which conditions read by index; set
    // every step, they must be cheap. Anything else (or set before the rules are loaded) waits
    // in the maps.
    std::vector<char> declaredBools_;
    std::vector<float> declaredFloats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    // The current state's frames, kept beside its clock: a step reads nothing else of the rules.
    const std::string* frames_ = nullptr;
    size_t frameCount_ = 0;
    float framesPerSecond_ = 0.0f;
    bool loop_ = true;
    // The frame count last worked out and the frame it gave.
    size_t shownCount_ = 0;
    size_t shownIndex_ = 0;
    // Set when the last look at the current state's ways out found none open and none waiting
    // for a sequence's end: until a declared parameter changes or another state is entered,
    // none can open.
    bool settled_ = false;
    // The object's first sprite renderer, found once: it stays the first while it lives, as
    // components are only ever added after it.
    Handle<SpriteRenderer> renderer_;
    // The frame last put in place on renderer_, and its count of namings then: while both hold,
    // the renderer still shows that frame.
    const std::string* shownFrame_ = nullptr;
    unsigned shownNamings_ = 0;
};

}  // namespace zeplara
