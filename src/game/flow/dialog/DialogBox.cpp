/*
 * Fits the dialog box to its text, types the text by tweening the reveal effect's progress from 0
 * to 1, and fades the box and the continue prompt. A line is normally set with SetLabel and then
 * typed with TweenText; when that tween completes, the end of the dialog is announced and the
 * prompt may appear. Each kind of tween has its own id, so one can be cancelled without touching
 * the others.
 */
#include "game/flow/dialog/DialogBox.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextReveal.h"
#include "game/characters/ButtonPromptManager.h"
#include "tween/TweenExt.h"

#include <algorithm>

using engine::ui::Text;

void DialogBox::Start() {
    HideContinueButton();
    // PlayToastIconStretch recovers through this binding, so it has to be made before the first
    // bounce.
    toastIconStretch.BindTo(toastIconGo.Get());
}

void DialogBox::OnDisable() {
    canvasAlphaTween.Cancel();
    textTween.Cancel();
    // Cancelling the fade would leave the alpha wherever it was, so it is set to 0 and the box
    // stays invisible after enabling until ShowCanvas runs.
    if (engine::ui::CanvasGroup* group = canvasGroup.Get())
        group->alpha = 0;
}

void DialogBox::SetLabel(const std::string& text, engine::Color color) {
    Text* label = mainLabel.Get();
    if (!label)
        return;
    label->text = text;
    label->color = color;
    engine::ui::RectTransform* largest = preferredTF.Get();
    engine::ui::RectTransform* box = mainTF.Get();
    if (!largest || !box)
        return;
    const engine::Rect bounds = largest->rect();
    const float sides = label->margins.left + label->margins.right;
    const float ends = label->margins.top + label->margins.bottom;
    // Margins wider than the largest box give a width of 0 instead of a negative one.
    const float width = std::max(bounds.width - sides, 0.0f);
    const engine::Vector2 size = label->GetPreferredValues(text, width);
    // With a largest box of 600 by 200, side margins adding up to 40 and top and bottom to 20, the
    // text may be 560 wide. A text of 300 by 40 gives a box of 340 by 60. The minimum is applied
    // last, so it wins even over the largest box.
    box->sizeDelta = {std::max(std::min(size.x, width) + sides, minimumSize.x),
                      std::max(std::min(size.y + ends, bounds.height), minimumSize.y)};
}

void DialogBox::SetCurrentLabel(const std::string& text, engine::Color color) {
    SetLabel(text, color);
    if (engine::ui::TextReveal* effect = reveal.Get()) {
        // Progress is left alone; the effect is run at once so the new text takes on the present
        // progress without waiting for the effect's next update.
        effect->MarkDirty();
        effect->Update();
    }
}

int DialogBox::GetCharacterCount() const {
    Text* label = mainLabel.Get();
    return label ? label->characterCount() : 0;
}

void DialogBox::TweenText(float duration) {
    if (engine::ui::TextReveal* effect = reveal.Get()) {
        // Progress goes back to 0 before the tween starts, so the new line isn't left at the
        // previous line's progress. Without a reveal effect the tween still runs its time and ends
        // the line.
        effect->progress = 0;
        effect->MarkDirty();
    }
    engine::Tween& tween = TweenExt::Tween(this, 0.0f, 1.0f);
    tween.SetTime(duration)
        .SetOnUpdate([this](float value) {
            if (engine::ui::TextReveal* effect = reveal.Get())
                effect->progress = value;
        })
        .SetOnComplete([this] { OnTweenTextEnd(); });
    TweenExt::setTweenId(tween, textTween);
}

void DialogBox::SkipTweenText() {
    textTween.SkipToEnd();
}

void DialogBox::CancelTweenText() {
    textTween.Cancel();
}

void DialogBox::OnTweenTextEnd() {
    GameUtil::Dispatch(this, GameEvent::ShowDialogEnd);
    // The flag is read after the event is dispatched, so a listener that changes it while handling
    // the event decides whether the prompt appears.
    if (ShouldShowContinue)
        ShowContinueButton();
}

void DialogBox::ShowContinueButton() {
    Text* label = continueActionLabel.Get();
    if (!label)
        return;
    label->gameObject()->SetActive(true);
    UpdateContinueLabel();
    // Starting from 0 makes the prompt fade in fully each time, even if it was already visible.
    label->color.a = 0;
    TweenExt::setTweenId(TweenExt::TweenAlpha(label->rectTransform(), 1.0f, kContinueFadeTime),
                         continueActionLabelAlphaTween);
}

void DialogBox::HideContinueButton() {
    // The fade is stopped first so it doesn't go on changing a label that is hidden.
    continueActionLabelAlphaTween.Cancel();
    if (Text* label = continueActionLabel.Get())
        label->gameObject()->SetActive(false);
}

void DialogBox::UpdateContinueLabel() {
    if (Text* label = continueActionLabel.Get())
        label->text = ButtonPromptManager::GetFormatString(continueStr);
}

void DialogBox::PlayToastIconStretch() {
    engine::GameObject* icon = toastIconGo.Get();
    if (!icon)
        return;
    // The icon is deformed at once, and the elastic recovery over one second then makes the
    // bounce.
    ScaleUtil::StretchToYX(icon->transform(), 1.2f);
    engine::Tween& tween = toastIconStretch.Recover();
    tween.SetTime(1.0f).SetOvershoot(2.0f).SetEase(engine::Easing::OutElastic);
    TweenExt::setTweenId(tween, toastIconTween);
}

void DialogBox::SetSpeakerIcon(bool shown) {
    if (engine::GameObject* icon = toastIconGo.Get())
        icon->SetActive(shown);
}

void DialogBox::ShowCanvas() {
    FadeCanvas(1.0f);
}

void DialogBox::HideCanvas() {
    FadeCanvas(0.0f);
}

void DialogBox::FadeCanvas(float to) {
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    if (!group)
        return;
    // Fading in and fading out share one id, so OnDisable can cancel whichever was stored last.
    TweenExt::setTweenId(TweenExt::TweenAlpha(group, to, kCanvasFadeTime), canvasAlphaTween);
}
