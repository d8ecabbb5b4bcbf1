#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace zeplara {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (created_ && !destroyed_ && object_->activeInTree()) onActiveChanged(enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInTree();
}

}  // namespace zeplara
