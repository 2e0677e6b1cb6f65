#pragma once
// Slides the title menu's panels: each operation moves the centre panel and one other panel to
// anchors over `panelTweenTime` (ease-in sine, world positions). A panel's new slide cancels its
// old one.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class MainMenuPanelAnimator : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> centerAnchor;
    engine::Ref<engine::Transform> upperAnchor;
    engine::Ref<engine::Transform> lowerAnchor;
    engine::Ref<engine::Transform> leftAnchor;
    engine::Ref<engine::Transform> rightAnchor;
    engine::Ref<engine::Transform> centerPanel;
    engine::Ref<engine::Transform> upperPanel;
    engine::Ref<engine::Transform> lowerPanel;
    engine::Ref<engine::Transform> leftPanel;
    float panelTweenTime = 0.4f;
    TweenID centerPanelTween;
    TweenID upperPanelTween;
    TweenID lowerPanelTween;
    TweenID leftPanelTween;

    void ShowLeft();
    void ShowUpper();
    void ShowLower();
    void HideLeft();
    void HideUpper();
    void HideLower();

private:
    void Slide(const engine::Ref<engine::Transform>& centerTo, const engine::Ref<engine::Transform>& panel,
               const engine::Ref<engine::Transform>& panelTo, TweenID& panelTween);
    void Move(const engine::Ref<engine::Transform>& panel, const engine::Ref<engine::Transform>& to,
              TweenID& id);
};
