#include "platform/render/RegisterRender.h"

#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorDefinition.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteAssets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UISlider.h"
#include "platform/render/UIText.h"
#include "platform/render/UITextInput.h"
#include "platform/render/WorldText.h"

namespace zeplara {

void registerRender(Registry& registry) {
    registry.add<Animator>();
    registry.add<Camera>();
    registry.add<Canvas>();
    registry.add<RectTransform>();
    registry.add<SpriteRenderer>();
    registry.add<UIButton>();
    registry.add<UIImage>();
    registry.add<UISlider>();
    registry.add<UIText>();
    registry.add<UITextInput>();
    registry.add<WorldText>();
    AnimatorDefinition::registerAssetKind(registry);
    SpriteAssets::registerAssetKind(registry);
}

}  // namespace zeplara
