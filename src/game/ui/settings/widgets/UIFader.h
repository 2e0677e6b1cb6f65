#pragma once
// Fades a canvas group in each time it is enabled: alpha 0 at once, then up to 1 over
// `_fadeInDuration` of game time after `_delayBeforeStart`. A duration of 0 leaves it at 0.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class UIFader : public engine::Behaviour {
public:
    static constexpr int FADE_TASK = 0;

    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    float _fadeInDuration = 1.0f;
    float _delayBeforeStart = 0.0f;

    void OnEnable() override;
    void FadeIn();
    engine::Task<void> FadeCanvasGroup(engine::Ref<engine::ui::CanvasGroup> canvasGroup, float start,
                                       float end, float duration);
};
