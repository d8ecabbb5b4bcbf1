/*
 * Lists the image's sprite, colour and two switches as fields, under their own names.
 */
#include "platform/ui/UIImage.h"

namespace zeplara {

void UIImage::describe(Fields& fields) {
    fields.addAsset("sprite", "sprite", sprite);
    fields.add("color", color).add("preserveAspect", preserveAspect).add("raycastTarget", raycastTarget);
}

}  // namespace zeplara
