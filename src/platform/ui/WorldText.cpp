/*
 * Names the text's settings as fields; the render memo stays out of them.
 */
#include "platform/ui/WorldText.h"

namespace zeplara {

void WorldText::describe(Fields& fields) {
    fields.add("text", text).add("color", color).add("size", size);
    fields.addEnum("alignment", alignment, textAlignmentNames());
    fields.add("bold", bold);
}

}  // namespace zeplara
