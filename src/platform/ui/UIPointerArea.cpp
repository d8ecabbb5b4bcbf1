/*
 * Lists seesAll as the only field; onPointer is left out.
 */
#include "platform/ui/UIPointerArea.h"

namespace zeplara {

void UIPointerArea::describe(Fields& fields) { fields.add("seesAll", seesAll); }

}  // namespace zeplara
