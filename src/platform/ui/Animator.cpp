/*
 * Runs a small state machine in physics steps and writes the current state's frame name into a
 * sprite. onCreate finds the rules and moves parameters set early from the maps into vectors that
 * conditions read by index. Each step then looks for an open way out, advances the clock and shows
 * the frame, in that order. Two shortcuts keep this cheap, and any change here must keep them
 * honest: settled_ skips the search for a way out, and the shown* fields skip working out and
 * naming the frame again.
 */
#include "platform/ui/Animator.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/ui/AnimatorDefinition.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIImage.h"

namespace zeplara {

namespace {

// currentState() returns a reference, so its empty answer needs an object that outlives the call.
const std::string NO_STATE;
// Physics steps add up to a hair under whole frames in floats; this keeps frames on time.
constexpr float FRAME_SLACK = 1e-3f;
// No frame count worked out yet for the state's frames.
constexpr size_t NO_COUNT = static_cast<size_t>(-1);

// A single frame or a rate of zero or less counts as ended at once, since there is no sequence to
// wait for. Four frames at 10 per second end at 0.4 seconds.
bool sequenceEnded(const AnimatorState& state, float seconds) {
    if (state.frames.size() <= 1 || state.framesPerSecond <= 0.0f) return true;
    return seconds * state.framesPerSecond + FRAME_SLACK >= static_cast<float>(state.frames.size());
}

}  // namespace

void Animator::describe(Fields& fields) {
    fields.addAsset("controller", "animator", controller);
    fields.add("speed", speed);
}

void Animator::onCreate() {
    if (controller.empty()) return;
    std::string error;
    definition_ = AnimatorDefinition::find(engine().contentDir(), controller.name, error);
    if (!definition_) {
        Log::error("Animator on '" + gameObject().path() + "' does nothing: " + error);
        return;
    }
    // A value set before the rules were loaded wins over the declared default (and one already
    // held, should the rules be loaded again, over both).
    const size_t heldBools = declaredBools_.size();
    // The old size was taken first: entries below it hold live values that the loop must not
    // overwrite.
    declaredBools_.resize(definition_->boolNames.size());
    size_t i = 0;
    // Slots are filled in this loop's order but found later by their place in boolNames, so the
    // two must list the parameters in the same order.
    for (const auto& [name, value] : definition_->bools) {
        const auto set = bools_.find(name);
        if (i >= heldBools) declaredBools_[i] = set == bools_.end() ? value : set->second;
        // Once declared, a name is read from the vector alone, so a copy left in the map would
        // only go stale.
        if (set != bools_.end()) bools_.erase(set);
        ++i;
    }
    const size_t heldFloats = declaredFloats_.size();
    declaredFloats_.resize(definition_->floatNames.size());
    i = 0;
    for (const auto& [name, value] : definition_->floats) {
        const auto set = floats_.find(name);
        if (i >= heldFloats) declaredFloats_[i] = set == floats_.end() ? value : set->second;
        if (set != floats_.end()) floats_.erase(set);
        ++i;
    }
    settled_ = false;
    // Rules loaded again under a state already entered show that state's frames from the new rules.
    if (state_ >= 0 && static_cast<size_t>(state_) < definition_->states.size()) keepFrames();
}

void Animator::onStart() {
    // A state entered before the start, through play() or by becoming active, is kept.
    if (state_ < 0 && definition_) enter(definition_->initialState);
}

void Animator::onActiveChanged(bool activeAndEnabled) {
    // Starts over even in the middle of a state, but the parameters keep their values. Nothing is
    // done on disabling, which leaves the last picture standing.
    if (activeAndEnabled && definition_) enter(definition_->initialState);
}

namespace {

int declaredIndex(const std::vector<std::string>& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The maps compare by view, so a string is built only when a name is first stored.
template <typename Value>
void setParameter(std::map<std::string, Value, std::less<>>& parameters, std::string_view name, Value value) {
    auto found = parameters.find(name);
    if (found != parameters.end()) {
        found->second = value;
    } else {
        parameters.emplace(std::string(name), value);
    }
}

}  // namespace

// Only a real change clears settled_; setting the same value every step leaves the search for a
// way out switched off.
void Animator::changeBool(size_t index, bool value) {
    const char stored = value ? 1 : 0;
    if (declaredBools_[index] == stored) return;
    declaredBools_[index] = stored;
    settled_ = false;
}

void Animator::changeFloat(size_t index, float value) {
    // Stored even when equal, so -0 after 0 reads back as set.
    if (declaredFloats_[index] != value) settled_ = false;
    declaredFloats_[index] = value;
}

// A name the rules do not declare, or any name before they are loaded, goes to the map, where
// onCreate picks it up.
void Animator::setBool(std::string_view name, bool value) {
    const int index = definition_ ? declaredIndex(definition_->boolNames, name) : -1;
    if (index >= 0) changeBool(static_cast<size_t>(index), value);
    else setParameter(bools_, name, value);
}

void Animator::setFloat(std::string_view name, float value) {
    const int index = definition_ ? declaredIndex(definition_->floatNames, name) : -1;
    if (index >= 0) changeFloat(static_cast<size_t>(index), value);
    else setParameter(floats_, name, value);
}

int Animator::indexOf(Parameter& parameter, bool forFloats) const {
    if (!definition_) return -1;
    // The place holds only for one set of rules and one kind of parameter. A miss (-1) is
    // remembered as well, so an undeclared name is not searched for each time.
    if (parameter.rules_ != definition_ || parameter.forFloats_ != forFloats) {
        parameter.index_ = declaredIndex(forFloats ? definition_->floatNames : definition_->boolNames, parameter.name_);
        parameter.rules_ = definition_;
        parameter.forFloats_ = forFloats;
    }
    return parameter.index_;
}

// Reached when the inline setBool cannot answer by itself: on first use, on a changed value, for
// an undeclared name or after other rules were loaded.
void Animator::setBoolAgain(Parameter& parameter, bool value) {
    const int index = indexOf(parameter, false);
    if (index >= 0) changeBool(static_cast<size_t>(index), value);
    else setParameter(bools_, parameter.name_, value);
}

void Animator::setFloat(Parameter& parameter, float value) {
    const int index = indexOf(parameter, true);
    if (index >= 0) changeFloat(static_cast<size_t>(index), value);
    else setParameter(floats_, parameter.name_, value);
}

bool Animator::getBool(std::string_view name) const {
    const int index = definition_ ? declaredIndex(definition_->boolNames, name) : -1;
    if (index >= 0) return declaredBools_[static_cast<size_t>(index)] != 0;
    auto found = bools_.find(name);
    return found != bools_.end() && found->second;
}

float Animator::getFloat(std::string_view name) const {
    const int index = definition_ ? declaredIndex(definition_->floatNames, name) : -1;
    if (index >= 0) return declaredFloats_[static_cast<size_t>(index)];
    auto found = floats_.find(name);
    return found == floats_.end() ? 0.0f : found->second;
}

const std::string& Animator::currentState() const {
    if (!definition_ || state_ < 0) return NO_STATE;
    return definition_->states[static_cast<size_t>(state_)].name;
}

bool Animator::play(const std::string& stateName) {
    if (!definition_) return false;
    const int index = definition_->stateIndex(stateName);
    if (index < 0) return false;
    // Restarts the state even if it is the current one. The next step may leave it at once if a
    // way out is open.
    enter(index);
    return true;
}

void Animator::onStep() {
    if (!definition_) return;
    if (state_ < 0) enter(definition_->initialState);
    // Chosen before the clock moves, so a sequence's end is judged by the time the previous step
    // reached, and a state entered here still gets this step's time.
    chooseState();
    stateTime_ += static_cast<float>(Time::STEP_SECONDS) * speed;
    showFrame(false);
}

void Animator::keepFrames() {
    const AnimatorState& current = definition_->states[static_cast<size_t>(state_)];
    // Points into the rules, so it stays good only while the definition lives and its states do
    // not move. Clearing the two shown fields below makes the next showFrame() work everything out
    // anew.
    frames_ = current.frames.data();
    frameCount_ = current.frames.size();
    framesPerSecond_ = current.framesPerSecond;
    loop_ = current.loop;
    shownCount_ = NO_COUNT;
    shownFrame_ = nullptr;
}

// The frames must be taken over before showFrame() reads them. settled_ is cleared because it
// spoke of the previous state's ways out.
void Animator::enter(int state) {
    state_ = state;
    keepFrames();
    stateTime_ = 0.0f;
    settled_ = false;
    showFrame(true);
}

// Takes the first transition, in order, whose conditions all hold, and at most one per step.
void Animator::chooseState() {
    if (settled_) return;
    bool timed = false;
    const AnimatorState& current = definition_->states[static_cast<size_t>(state_)];
    const auto& starts = definition_->transitionsStart;
    // The index has one start per state and a closing end. With starts of 0, 2 and 3, state 0
    // looks at entries 0 and 1 and state 1 at entry 2. If the sizes do not fit, every transition
    // is scanned.
    const bool indexed = starts.size() == definition_->states.size() + 1;
    const size_t first = indexed ? starts[static_cast<size_t>(state_)] : 0;
    const size_t last = indexed ? starts[static_cast<size_t>(state_) + 1] : definition_->transitions.size();
    for (size_t k = first; k < last; ++k) {
        const AnimatorTransition& transition =
            definition_->transitions[indexed ? static_cast<size_t>(definition_->transitionsFrom[k]) : k];
        if (!indexed) {
            // Without this, a transition from any state would re-enter its own target each step
            // and hold it on its first frame. The indexed path makes no such test and relies on
            // the index for it.
            if (transition.to == state_) continue;
            bool fromHere = transition.fromAny;
            for (int from : transition.from) fromHere = fromHere || from == state_;
            if (!fromHere) continue;
        }
        if (transition.atEnd) {
            // Time alone can open this way out, so the state must not settle even if no parameter
            // changes.
            timed = true;
            if (!sequenceEnded(current, stateTime_)) continue;
        }
        // A transition without conditions holds. Both float comparisons are strict, so a value
        // equal to the threshold is neither above nor below it.
        bool holds = true;
        for (const AnimatorCondition& condition : transition.when) {
            switch (condition.kind) {
                case AnimatorCondition::Kind::BoolIs:
                    holds = (declaredBools_[static_cast<size_t>(condition.index)] != 0) == condition.flag;
                    break;
                case AnimatorCondition::Kind::FloatAbove:
                    holds = declaredFloats_[static_cast<size_t>(condition.index)] > condition.threshold;
                    break;
                case AnimatorCondition::Kind::FloatBelow:
                    holds = declaredFloats_[static_cast<size_t>(condition.index)] < condition.threshold;
                    break;
            }
            if (!holds) break;
        }
        if (!holds) continue;
        enter(transition.to);
        return;
    }
    settled_ = !timed;
}

void Animator::showFrame(bool recheck) {
    size_t frame = 0;
    if (frameCount_ > 1 && framesPerSecond_ > 0.0f) {
        // Never below zero, so cutting the fraction off is rounding down.
        const auto shown = static_cast<size_t>(std::max(0.0f, stateTime_) * framesPerSecond_ + FRAME_SLACK);
        // A frame lasts several steps: the one of the last count needs no working out again.
        if (recheck || shown != shownCount_) {
            shownCount_ = shown;
            // With four frames at 10 per second, 0.55 seconds gives a count of 5: a loop shows
            // frame 1 (5 % 4), a sequence that does not loop stays on frame 3.
            shownIndex_ = loop_ ? shown % frameCount_ : std::min(shown, frameCount_ - 1);
        }
        frame = shownIndex_;
    }
    // Frame 0 is read whatever the count says, so a state needs at least one frame.
    const std::string& sprite = frames_[frame];
    SpriteRenderer* renderer = renderer_.get();
    if (!renderer || renderer->destroyed()) {
        renderer = gameObject().getComponent<SpriteRenderer>();
        renderer_ = renderer ? renderer->handle<SpriteRenderer>() : Handle<SpriteRenderer>();
        // A newly found renderer was never given the frame, so the shortcut below must not apply
        // to it.
        shownFrame_ = nullptr;
    }
    if (renderer) {
        // Most steps show the frame already in place: nothing to compare, let alone copy.
        if (!recheck && shownFrame_ == &sprite && shownNamings_ == renderer->spriteNamings) return;
        if (renderer->sprite.name != sprite) renderer->sprite.name = sprite;
        shownFrame_ = &sprite;
        // Read after the write above, so that this naming is not later mistaken for someone
        // else's.
        shownNamings_ = renderer->spriteNamings;
    } else if (auto* image = gameObject().getComponent<UIImage>()) {
        // An image has no count of namings to go by, so its name is compared on every call.
        if (image->sprite.name != sprite) image->sprite.name = sprite;
    }
}

}  // namespace zeplara
