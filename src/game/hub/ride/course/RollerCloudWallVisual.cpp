/*
 * Fades one float of a shared material in answer to the toast events. `Start` saves the value, the
 * handlers tween it, and `OnDestroy` restores it; without a material all of them do nothing.
 */
#include "game/hub/ride/course/RollerCloudWallVisual.h"

#include "Drumel.Common/GameEvent.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

const engine::ListenerTable& RollerCloudWallVisual::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerCloudWallVisual::OnRollerZuriDisassemble>("OnRollerZuriDisassemble",
                                                                    {GameEvent::RollerZuriDisassemble}),
        engine::On<&RollerCloudWallVisual::OnRollerZuriAssemble>("OnRollerZuriAssemble",
                                                                 {GameEvent::RollerZuriAssemble}),
    };
    return table;
}

void RollerCloudWallVisual::Start() {
    if (!cloudWallMat)
        return;
    startValue = cloudWallMat->GetFloat(_showWallValue);
    started_ = true;
}

// The fade is cancelled first, so that it cannot write over the restored value. `started_` guards
// against writing the default 0 when `Start` never read the material.
void RollerCloudWallVisual::OnDestroy() {
    matTween.Cancel();
    if (started_ && cloudWallMat)
        cloudWallMat->SetFloat(_showWallValue, startValue);
}

// Returns null without a material, so a caller that uses the tween must check.
engine::Tween* RollerCloudWallVisual::TweenToValue(float value, engine::Easing ease) {
    if (!cloudWallMat)
        return nullptr;
    engine::Tween& tween = TweenExtSystem::TweenFloat(cloudWallMat, _showWallValue, value);
    tween.SetTime(showDuration).SetEase(ease);
    TweenExt::setTweenId(tween, matTween);
    return &tween;
}
