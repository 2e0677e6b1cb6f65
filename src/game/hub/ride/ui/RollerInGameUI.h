#pragma once
// The ride's pause menu: a pause press opens it and the next closes it, a cancel press closes it.
// Open, time stands (`ShowInGameMenu`), the characters' input is off and the side panel slides in in
// 0.2 s of real time while the background fades in game time; closing gives input back at once and
// hides the menu when the panel is out. The buttons (continue, restart, map, title, skip) do nothing
// while a scene load is under way. Traced as "menu ride open|close".

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tween/TweenID.h"

namespace engine {
class Tween;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

class ZuriInputManager;

class RollerInGameUI : public engine::Behaviour {
public:
    static constexpr float kPanelTime = 0.2f;
    static constexpr float kFadeTime = 0.1f;

    engine::Ref<engine::GameObject> menuGO;
    engine::Ref<engine::GameObject> firstMenuGO;
    engine::Ref<engine::ui::CanvasGroup> bgGroup;
    engine::Ref<engine::ui::RectTransform> sidePanelTF;
    engine::Ref<engine::ui::RectTransform> sidePanelStart;
    engine::Ref<engine::ui::RectTransform> sidePanelEnd;
    engine::Ref<engine::Transform> menuNode;
    engine::Ref<ZuriInputManager> input;
    TweenID sidePanelTween;
    TweenID bgAlphaTween;

    bool shown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowMenu();
    void HideMenu();

    void Continue();
    void RestartGame();
    void BackToMap();
    void GotoMainMenu();
    void SkipLevel();

private:
    engine::Tween& Slide(const engine::Ref<engine::ui::RectTransform>& to);
    void FadeBackground(float to, float delay);

    bool shown_ = false;
};
