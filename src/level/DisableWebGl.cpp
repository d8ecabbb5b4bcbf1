#include "level/DisableWebGl.h"

#include "platform/core/GameObject.h"

namespace zeplara {

void DisableWebGl::describe(Fields& fields) {
    fields.add("showForDesktop", showForDesktop).add("showForMobile", showForMobile);
}

// At creation rather than start, so the object is never drawn in the first frame.
void DisableWebGl::onCreate() { gameObject().setActive(showForMobile); }

}  // namespace zeplara
