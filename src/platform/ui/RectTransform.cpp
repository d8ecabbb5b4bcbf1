/*
 * Hands the five layout values of a UI box to a Fields object, each under its own name.
 */
#include "platform/ui/RectTransform.h"

namespace zeplara {

void RectTransform::describe(Fields& fields) {
    fields.add("anchorMin", anchorMin).add("anchorMax", anchorMax).add("pivot", pivot);
    fields.add("anchoredPosition", anchoredPosition).add("sizeDelta", sizeDelta);
}

}  // namespace zeplara
