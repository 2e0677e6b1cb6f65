/*
 * Moves the centre panel and one side panel together, each by its own tween. Six entry points
 * choose the anchors, `Slide` pairs the two moves, and `Move` picks between rect and world
 * positions. Each panel keeps one tween id, and the centre's is shared by all six operations.
 * Showing one side panel does not move another that is already shown.
 */
#include "game/ui/settings/widgets/MainMenuPanelAnimator.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"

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
    // A UI panel is placed by its rect, which its transform's position does not move: it slides to
    // the anchor's anchored position among the same parent's children.
    auto* rect = moved->gameObject()->GetComponent<engine::ui::RectTransform>();
    auto* anchor = target->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (rect && anchor) {
        // The tween outlives this call, so its callback holds a reference and looks the rect up
        // again at every update.
        engine::Ref<engine::ui::RectTransform> slid(rect);
        // Starting from the current position lets a slide that interrupts another go on from where
        // the panel stands.
        engine::Tween& tween = engine::TweenEngine::Get().Value(moved->gameObject(), rect->anchoredPosition,
                                                                anchor->anchoredPosition, panelTweenTime);
        tween.SetOnUpdateVector2([slid](engine::Vector2 at) {
            if (auto* r = slid.Get())
                r->anchoredPosition = at;
        });
        TweenExt::setTweenId(tween, id).SetEase(engine::Easing::InSine);
        return;
    }
    // Reached when either side lacks a rect transform; plain transforms move by world position.
    TweenExt::setTweenId(TweenExt::TweenPos(moved, target->position(), panelTweenTime), id)
        .SetEase(engine::Easing::InSine);
}

void MainMenuPanelAnimator::Slide(const engine::Ref<engine::Transform>& centerTo,
                                  const engine::Ref<engine::Transform>& panel,
                                  const engine::Ref<engine::Transform>& panelTo, TweenID& panelTween) {
    // Each move checks its own pair, so a missing side panel does not stop the centre one.
    Move(centerPanel, centerTo, centerPanelTween);
    Move(panel, panelTo, panelTween);
}

void MainMenuPanelAnimator::ShowLeft() {
    // The centre panel leaves on the side opposite the incoming one, so both travel the same way.
    Slide(rightAnchor, leftPanel, centerAnchor, leftPanelTween);
}

void MainMenuPanelAnimator::ShowUpper() {
    Slide(lowerAnchor, upperPanel, centerAnchor, upperPanelTween);
}

void MainMenuPanelAnimator::ShowLower() {
    Slide(upperAnchor, lowerPanel, centerAnchor, lowerPanelTween);
}

void MainMenuPanelAnimator::HideLeft() {
    // Reverses `ShowLeft`: the centre panel returns as the left one goes back to its own anchor.
    Slide(centerAnchor, leftPanel, leftAnchor, leftPanelTween);
}

void MainMenuPanelAnimator::HideUpper() {
    Slide(centerAnchor, upperPanel, upperAnchor, upperPanelTween);
}

void MainMenuPanelAnimator::HideLower() {
    Slide(centerAnchor, lowerPanel, lowerAnchor, lowerPanelTween);
}
