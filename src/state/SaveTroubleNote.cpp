/*
 * Keeps a one-line warning in step with what the key-value store reports about saving. The caller
 * runs keepUp again and again with the same reference: it asks the store for its trouble word,
 * builds the note's objects on first need, rewrites the text when the word changes and switches
 * the root on or off. The note is hidden, not destroyed, so later trouble in the same scene reuses
 * it.
 */
#include "state/SaveTroubleNote.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/services/KeyValueStore.h"

namespace zeplara {
namespace {

GameObject& makeNote(Engine& engine) {
    GameObject& root = engine.createObject(SaveTroubleNote::OBJECT_NAME);
    root.addComponent<Canvas>();
    GameObject& plate = engine.createObject("Plate", &root);
    auto& box = plate.addComponent<RectTransform>();
    // A thin strip on the top edge, above the screens' titles and the HUD's counters.
    box.anchorMin = {0.5f, 1.0f};
    box.anchorMax = {0.5f, 1.0f};
    box.pivot = {0.5f, 1.0f};
    box.anchoredPosition = {0.0f, 0.0f};
    box.sizeDelta = {660.0f, 38.0f};
    auto& image = plate.addComponent<UIImage>();
    image.setSprite("ui_button");
    image.color = {0.45f, 0.08f, 0.08f, 0.88f};
    // Keeps the strip from catching presses meant for a control beneath it.
    image.raycastTarget = false;
    GameObject& label = engine.createObject("Label", &plate);
    auto& labelBox = label.addComponent<RectTransform>();
    labelBox.anchorMin = {0.0f, 0.0f};
    labelBox.anchorMax = {1.0f, 1.0f};
    // The anchors span the plate, so this size is relative to it: 660 - 24 leaves the text 636
    // units wide.
    labelBox.sizeDelta = {-24.0f, 0.0f};
    auto& text = label.addComponent<UIText>();
    text.fontSize = 26.0f;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    text.bold = true;
    text.wrap = false;
    return root;
}

}  // namespace

std::string SaveTroubleNote::textFor(const std::string& trouble) {
    return "Progress cannot be saved now (" + trouble + ")";
}

void SaveTroubleNote::keepUp(Engine& engine, ObjectRef& ref) {
    const KeyValueStore* store = engine.service<KeyValueStore>();
    // Without a store the word stays empty, which counts as no trouble.
    const std::string trouble = store ? store->saveTrouble() : std::string();
    GameObject* note = ref.get();
    if (trouble.empty()) {
        if (note && note->activeSelf()) note->setActive(false);
        return;
    }
    if (!note) {
        note = &makeNote(engine);
        ref = note->handle();
    }
    // The path repeats the object names given in makeNote; the two must change together.
    if (GameObject* label = note->find("Plate/Label")) {
        if (auto* text = label->getComponent<UIText>()) {
            const std::string wanted = textFor(trouble);
            if (text->text != wanted) text->setText(wanted);
        }
    }
    if (!note->activeSelf()) note->setActive(true);
}

}  // namespace zeplara
