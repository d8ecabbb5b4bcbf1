/*
 * Switches a component on and off; onActiveChanged runs only between creation and destruction, and
 * only while the object is active in the tree.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace zeplara {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (engine_) engine_->activityChanged();
    if (created_ && !destroyed_ && object_->activeInTree()) onActiveChanged(enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInTree();
}

}  // namespace zeplara
