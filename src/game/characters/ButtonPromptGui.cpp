/*
 * Builds a text panel on a canvas and drives it from three game events. A show event stores its
 * area, then either calls Show at once or, while the camera tweens, sets checkPrompt so that a
 * camera-end call does it later. Show fills, sizes and places the panel before starting the fade
 * and the character reveal. Both fades go through canvasAlphaTween.
 */
#include "game/characters/ButtonPromptGui.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ButtonPromptArea.h"
#include "game/characters/ButtonPromptData.h"
#include "game/characters/ButtonPromptManager.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextReveal.h"

ButtonPromptGui* ButtonPromptGui::Build(engine::GameObject* canvas) {
    engine::GameObject* panel =
        engine::GameObject::Create("Button Prompt", canvas ? canvas->transform() : nullptr);
    auto* rect = panel->AddComponent<engine::ui::RectTransform>();
    // With both anchors at the lower-left corner and the pivot at bottom centre, Show can use a
    // screen point as the position, and the panel stands centred above it.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0};
    auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* back = panel->AddComponent<engine::ui::Image>();
    back->color = engine::Color(0, 0, 0, 0.6f);
    back->raycastTarget = false;
    engine::GameObject* labelObject = engine::GameObject::Create("Label", panel->transform());
    auto* labelRect = labelObject->AddComponent<engine::ui::RectTransform>();
    // The label stretches over the whole panel, so Show only has to resize the panel.
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {0, 0};
    auto* label = labelObject->AddComponent<engine::ui::Text>();
    label->fontSize = 24;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->enableWordWrapping = false;
    label->raycastTarget = false;
    label->spriteSheet = ButtonPromptData::GlyphSheet();
    auto* reveal = labelObject->AddComponent<engine::ui::TextReveal>();
    auto* gui = panel->AddComponent<ButtonPromptGui>();
    gui->mainTF = rect;
    gui->mainLabel = label;
    gui->canvasGroup = group;
    gui->textReveal = reveal;
    return gui;
}

const engine::ListenerTable& ButtonPromptGui::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&ButtonPromptGui::OnButtonPromptShow>("OnButtonPromptShow", {GameEvent::ButtonPromptShow}),
        engine::On<&ButtonPromptGui::OnButtonPromptHide>("OnButtonPromptHide", {GameEvent::ButtonPromptHide}),
        engine::On<&ButtonPromptGui::OnCameraPositionTweenEnd>("OnCameraPositionTweenEnd",
                                                               {GameEvent::CameraPositionTweenEnd}),
    };
    return table;
}

void ButtonPromptGui::OnButtonPromptShow(engine::Ref<ButtonPromptArea> area) {
    if (!area)
        return;
    // Stored before the camera check, so if several areas ask during one camera move, the last one
    // is shown.
    areaData = area;
    if (CameraManager::isPosTweening) {
        checkPrompt = true;
        return;
    }
    Show();
}

void ButtonPromptGui::OnButtonPromptHide(engine::Ref<ButtonPromptArea> area) {
    // When a new area's show comes before the old area's hide, the late hide must not fade the new
    // prompt.
    if (!area || area != areaData)
        return;
    // Drops a show still waiting for the camera, which would otherwise appear after its area was
    // left.
    checkPrompt = false;
    if (engine::ui::CanvasGroup* group = canvasGroup.Get())
        TweenExt::setTweenId(TweenExt::TweenAlpha(group, 0, kFadeTime), canvasAlphaTween);
}

void ButtonPromptGui::OnCameraPositionTweenEnd() {
    if (checkPrompt)
        Show();
}

// Does the same as the tween-end handler; whichever runs first clears the flag through Show, so
// the other does nothing.
void ButtonPromptGui::CheckCameraBrainBlendEnd() {
    if (checkPrompt)
        Show();
}

void ButtonPromptGui::Show() {
    checkPrompt = false;
    const ButtonPromptArea* area = areaData.Get();
    engine::ui::RectTransform* rect = mainTF.Get();
    engine::ui::Text* label = mainLabel.Get();
    if (!area || !rect || !label)
        return;
    rect->gameObject()->SetActive(true);
    if (engine::ui::CanvasGroup* group = canvasGroup.Get())
        TweenExt::setTweenId(TweenExt::TweenAlpha(group, 1, kFadeTime), canvasAlphaTween);
    label->text = ButtonPromptManager::GetTranslationFormatStrings(area->key);
    // Measured after the text is set, since the size follows from it: a 200 by 30 text gives a 224
    // by 42 panel.
    rect->sizeDelta = {label->preferredWidth() + 24, label->preferredHeight() + 12};
    // The point is taken once per show and not updated afterwards, hence the wait for a moving
    // camera.
    const engine::Vector3 point = GameUtil::WorldToScreenPoint(area->anchor()->position());
    rect->anchoredPosition = {point.x, point.y};
    if (engine::ui::TextReveal* reveal = textReveal.Get()) {
        reveal->MarkDirty();
        reveal->progress = 0;
        // The update callback holds a Ref, not a raw pointer, because the reveal may be destroyed
        // while the tween runs.
        engine::Ref<engine::ui::TextReveal> target = reveal;
        TweenExt::setTweenId(
            TweenExt::Tween(this, 0.0f, 1.0f).SetTime(kRevealTime).SetOnUpdate([target](float value) {
                if (engine::ui::TextReveal* live = target.Get())
                    live->progress = value;
            }),
            textRevealTween);
    }
}
