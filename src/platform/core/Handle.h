#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zeplara {

namespace detail {

// One generation count per live object or component, in one array: a handle checks its target
// by reading one entry there, where a shared count would be a heap block of its own per target,
// cold by the time the next step asks. A slot goes back to the free list when its target ends,
// its generation one up, so every handle to the old target reads as empty. Game objects live on
// the game's thread only. Never freed: tokens may still end while the program exits.
struct LifeSlots {
    std::vector<std::uint32_t> generations{0};  // slot 0 is never handed out
    std::vector<std::uint32_t> free;
};

// Zero before any object is made, whatever the order of static initialisation; a plain pointer,
// not a guarded local static, as every handle read goes through it.
inline LifeSlots* lifeSlotsMade = nullptr;

inline LifeSlots& lifeSlots() {
    if (!lifeSlotsMade) [[unlikely]] lifeSlotsMade = new LifeSlots;
    return *lifeSlotsMade;
}

}  // namespace detail

// Shared by an object or component with every handle to it; reset when it is destroyed, so
// handles read as empty from then on instead of dangling.
class LifeToken final {
public:
    LifeToken() {
        detail::LifeSlots& slots = detail::lifeSlots();
        if (slots.free.empty()) {
            slot_ = static_cast<std::uint32_t>(slots.generations.size());
            slots.generations.push_back(0);
        } else {
            slot_ = slots.free.back();
            slots.free.pop_back();
        }
        generation_ = slots.generations[slot_];
    }
    ~LifeToken() { end(); }
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    void end() {
        if (!slot_) return;
        detail::LifeSlots& slots = detail::lifeSlots();
        ++slots.generations[slot_];
        slots.free.push_back(slot_);
        slot_ = 0;
    }
    bool alive() const { return slot_ != 0; }

private:
    template <class T>
    friend class Handle;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A weak reference to an engine-owned object or component. Reads as empty (nullptr) once the
// target has been destroyed; never owns it.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // A target already ended reads as empty from the start (slot 0 never reaches generation 1).
    Handle(T* target, const LifeToken& life)
        : target_(target), slot_(life.alive() ? life.slot_ : 0), generation_(life.alive() ? life.generation_ : 1) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.target_), slot_(other.slot_), generation_(other.generation_) {}

    T* get() const { return target_ && detail::lifeSlots().generations[slot_] == generation_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        slot_ = 0;
        generation_ = 0;
    }
    // True when both name the same target, whether or not it is still alive.
    bool sameTarget(const Handle& other) const { return target_ == other.target_; }
    bool operator==(const T* other) const { return get() == other; }

    // The address last pointed at, alive or not; for remapping, never for access.
    T* rawTarget() const { return target_; }

private:
    template <class U>
    friend class Handle;
    T* target_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace zeplara
