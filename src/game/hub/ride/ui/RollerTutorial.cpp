/*
 * Shows and hides a text prompt on events. Showing stores the term, writes its text and fades the
 * group to 1; hiding only fades to 0. The term therefore outlives the hide, and a later change of
 * controller still renders it while the prompt is invisible.
 */
#include "game/hub/ride/ui/RollerTutorial.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/characters/ButtonPromptManager.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& RollerTutorial::Listeners() const {
    using F = RollerTutorial;
    static const engine::ListenerTable table{
        engine::On<&F::OnRollerShowTutorial>("OnRollerShowTutorial", {GameEvent::RollerShowTutorial}),
        engine::On<&F::OnRollerHideTutorial>("OnRollerHideTutorial", {GameEvent::RollerHideTutorial}),
        engine::On<&F::OnActiveControllerChanged>("OnActiveControllerChanged",
                                                  {GameEvent::ActiveControllerChanged}),
    };
    return table;
}

void RollerTutorial::UpdateTutorialText() {
    std::string text;
    // With no term stored, a change of controller stops here and leaves the label alone.
    if (tutorialKey.empty() || !engine::Localization::TryTranslate(tutorialKey, text))
        return;
    if (engine::ui::Text* label = promptLabel.Get())
        label->text = ButtonPromptManager::GetFormatString(text);
}

void RollerTutorial::OnRollerShowTutorial(std::string term) {
    // Stored first, because UpdateTutorialText reads the member and takes no argument.
    tutorialKey = std::move(term);
    UpdateTutorialText();
    Fade(1);
}

void RollerTutorial::OnRollerHideTutorial() {
    Fade(0);
}

void RollerTutorial::Fade(float to) {
    if (engine::ui::CanvasGroup* group = tutorialCanvasGroup.Get())
        TweenExt::setTweenId(TweenExt::TweenAlpha(group, to, kFadeTime), alphaTween);
}
