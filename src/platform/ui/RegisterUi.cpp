/*
 * Fills the given registry with twelve component types and two asset kinds, in one call and with
 * no state of its own. Components are added here by type, while the asset kinds are registered
 * through static functions of the classes that own them.
 */
#include "platform/ui/RegisterUi.h"

#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorDefinition.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAssets.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPointerArea.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/WorldText.h"

namespace zeplara {

void registerUi(Registry& registry) {
    registry.add<Animator>();
    registry.add<Camera>();
    registry.add<Canvas>();
    registry.add<RectTransform>();
    registry.add<SpriteRenderer>();
    registry.add<UIButton>();
    registry.add<UIImage>();
    registry.add<UIPointerArea>();
    registry.add<UISlider>();
    registry.add<UIText>();
    registry.add<UITextInput>();
    registry.add<WorldText>();
    AnimatorDefinition::registerAssetKind(registry);
    // The kind is registered as "sprite", the same string SpriteRenderer and UIImage pass to
    // addAsset, so the two must stay equal.
    SpriteAssets::registerAssetKind(registry);
}

}  // namespace zeplara
