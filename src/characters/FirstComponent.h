#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace zeplara {

// An object's first live component of a type, as getComponent finds it, looked up again only
// when the one found last is gone or the object asked about is another: components are only ever
// added after the existing ones and a destroyed one never comes back, so while the one found
// lives it stays the first. For the parts a character reaches several times every step.
template <class T>
class FirstComponent {
public:
    // The kept one is checked where it is asked for; only a new look-up is a call.
    T* of(GameObject* object) {
        T* found = handle_.get();
        if (found && !found->destroyed() && &found->gameObject() == object) [[likely]] return found;
        // A part that is not there (a lone balloon's missing twin) is asked about every step too.
        return object ? lookUp(object) : nullptr;
    }

private:
    [[gnu::noinline]] T* lookUp(GameObject* object) {
        T* found = object->template getComponent<T>();
        handle_ = found ? found->template handle<T>() : Handle<T>();
        return found;
    }
    Handle<T> handle_;
};

}  // namespace zeplara
