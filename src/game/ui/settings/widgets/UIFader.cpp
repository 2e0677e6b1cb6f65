/*
 * Runs the fade as a cancellable task that steps the alpha once per frame. Enabling clears the
 * alpha before `FadeIn` reads it as the starting value.
 */
#include "game/ui/settings/widgets/UIFader.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void UIFader::OnEnable() {
    if (auto* group = _canvasGroup.Get())
        group->alpha = 0;
    FadeIn();
}

void UIFader::FadeIn() {
    auto* group = _canvasGroup.Get();
    if (!group)
        return;
    // A new fade replaces one still running from an earlier enable.
    GameUtil::CancelToken(this, FADE_TASK);
    // Cancelling comes first because the new fade takes its token under the same task id.
    GameUtil::Run(FadeCanvasGroup(_canvasGroup, group->alpha, 1, _fadeInDuration));
}

engine::Task<void> UIFader::FadeCanvasGroup(engine::Ref<engine::ui::CanvasGroup> canvasGroup, float start,
                                            float end, float duration) {
    auto token = GameUtil::GetToken(this, FADE_TASK);
    if (_delayBeforeStart > 0)
        co_await GameUtil::TaskDelay(this, _delayBeforeStart, token);
    float counter = 0;
    while (counter < duration) {
        // Time is added before the alpha is set, so the last step, clamped to 1, lands exactly on
        // `end`.
        counter += engine::Time::deltaTime();
        auto* group = canvasGroup.Get();
        if (!group)
            co_return;
        group->alpha = start + engine::Mathf::Clamp01(counter / duration) * (end - start);
        co_await GameUtil::WaitForNextFrame(this, token);
    }
}
