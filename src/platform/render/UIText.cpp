/*
 * Registers the text component and names its fields, with the alignment tied to the names from
 * textAlignmentNames().
 */
#include "platform/render/UIText.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(UIText)

void UIText::describe(Fields& fields) {
    fields.add("text", text).add("color", color).add("fontSize", fontSize);
    fields.addEnum("alignment", alignment, textAlignmentNames());
    fields.add("bold", bold).add("wrap", wrap).add("raycastTarget", raycastTarget);
}

}  // namespace zeplara
