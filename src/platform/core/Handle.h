#pragma once

#include <memory>

namespace zeplara {

// Shared by an object or component with every handle to it; reset when it is destroyed, so
// handles read as empty from then on instead of dangling.
class LifeToken final {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    std::weak_ptr<char> watch() const { return token_; }
    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<char> token_;
};

// A weak reference to an engine-owned object or component. Reads as empty (nullptr) once the
// target has been destroyed; never owns it.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, const LifeToken& life) : target_(target), life_(target ? life.watch() : std::weak_ptr<char>()) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { target_ = nullptr; life_.reset(); }
    // True when both name the same target, whether or not it is still alive.
    bool sameTarget(const Handle& other) const { return target_ == other.target_; }
    bool operator==(const T* other) const { return get() == other; }

    // The address last pointed at, alive or not; for remapping, never for access.
    T* rawTarget() const { return target_; }

private:
    template <class U>
    friend class Handle;
    T* target_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace zeplara
