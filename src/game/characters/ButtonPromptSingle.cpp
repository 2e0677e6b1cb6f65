/*
 * Keeps one label in step with the active controller. Enabling schedules an update some frames
 * later, while a controller change updates at once; both end in UpdateLabel, which picks the text
 * and switches label and background together through SetShown.
 */
#include "game/characters/ButtonPromptSingle.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ButtonPromptManager.h"
#include "game/characters/ZuriInputManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {

// Holds a Ref across the wait, because the component may be destroyed before the coroutine
// resumes.
engine::Task<void> UpdateLater(engine::Ref<ButtonPromptSingle> label, engine::CancellationToken token) {
    co_await GameUtil::TaskDelayFrame(label.Get(), ButtonPromptSingle::kStartFrames, token);
    if (ButtonPromptSingle* owner = label.Get())
        owner->UpdateLabel();
}

} // namespace

const engine::ListenerTable& ButtonPromptSingle::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&ButtonPromptSingle::OnActiveControllerChanged>("OnActiveControllerChanged",
                                                                   {GameEvent::ActiveControllerChanged}),
    };
    return table;
}

void ButtonPromptSingle::OnEnable() {
    UpdateLater(this, destroyToken()).Forget();
}

void ButtonPromptSingle::OnActiveControllerChanged() {
    UpdateLabel();
}

void ButtonPromptSingle::SetShown(bool state) {
    if (engine::ui::Text* label = mainLabel.Get())
        label->SetEnabled(state);
    if (engine::GameObject* back = bgGO.Get())
        back->SetActive(state);
}

void ButtonPromptSingle::UpdateLabel() {
    engine::ui::Text* label = mainLabel.Get();
    if (ZuriInputManager::ActiveControllerType == ButtonPromptType::Touch) {
        SetShown(false);
        return;
    }
    if (useInputAction) {
        const std::string glyph = ButtonPromptManager::GetActionSpriteFromAEM(
            ButtonPromptManager::GetFirstElementMapWithAction(action));
        // Without a glyph the label keeps its last text and visibility.
        if (glyph.empty())
            return;
        if (label)
            label->text = glyph;
        SetShown(true);
        return;
    }
    // Wraps the key as a tag, such as `<action="Jump">`, for the shared formatter. Passing true
    // gives the active controller's glyph even in the duo layout.
    const std::string text =
        ButtonPromptManager::GetFormatString(fmt::format(fmt::runtime(LABEL_ACTION_FORMAT), action), true);
    if (label)
        label->text = text;
    // The text is empty when a known action has no glyph, and then the background is hidden as
    // well.
    SetShown(!text.empty());
}
