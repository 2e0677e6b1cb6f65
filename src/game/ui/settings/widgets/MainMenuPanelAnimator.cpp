#include "game/ui/settings/widgets/MainMenuPanelAnimator.h"

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void MainMenuPanelAnimator::Move(const engine::Ref<engine::Transform>& panel,
                                 const engine::Ref<engine::Transform>& to, TweenID& id) {
    engine::Transform* moved = panel.Get();
    engine::Transform* target = to.Get();
    if (!moved || !target) {
        engine::Log::Warning("MainMenuPanelAnimator {}: a panel or an anchor is not set", gameObject()->name);
        return;
    }
    TweenExt::setTweenId(TweenExt::TweenPos(moved, target->position(), panelTweenTime), id)
        .SetEase(engine::Easing::InSine);
}

void MainMenuPanelAnimator::Slide(const engine::Ref<engine::Transform>& centerTo,
                                  const engine::Ref<engine::Transform>& panel,
                                  const engine::Ref<engine::Transform>& panelTo, TweenID& panelTween) {
    Move(centerPanel, centerTo, centerPanelTween);
    Move(panel, panelTo, panelTween);
}

void MainMenuPanelAnimator::ShowLeft() {
    Slide(rightAnchor, leftPanel, centerAnchor, leftPanelTween);
}

void MainMenuPanelAnimator::ShowUpper() {
    Slide(lowerAnchor, upperPanel, centerAnchor, upperPanelTween);
}

void MainMenuPanelAnimator::ShowLower() {
    Slide(upperAnchor, lowerPanel, centerAnchor, lowerPanelTween);
}

void MainMenuPanelAnimator::HideLeft() {
    Slide(centerAnchor, leftPanel, leftAnchor, leftPanelTween);
}

void MainMenuPanelAnimator::HideUpper() {
    Slide(centerAnchor, upperPanel, upperAnchor, upperPanelTween);
}

void MainMenuPanelAnimator::HideLower() {
    Slide(centerAnchor, lowerPanel, lowerAnchor, lowerPanelTween);
}
