#pragma once
// The cat's landing challenge: counts the cat's landings away from its platform and, at the landing
// on the platform, shows whether the count kept within the goal ("✓") or went past it ("X"). The
// first landing after play starts or the counter resets is not counted.

#include "engine/core/Component.h"

#include <string>

namespace engine {
namespace phys2d {
class BoxCollider2D;
}
namespace platformer {
class BodyController;
}
namespace ui {
class Text;
}
} // namespace engine

class PlayerLandingCounter : public engine::Behaviour {
public:
    static constexpr const char* LANDING_STR = "{0}/{1}";

    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<engine::phys2d::BoxCollider2D> mainCollider;
    int landingGoal = 10;
    // The registry's cat's controller; taken again while the cat is not there yet.
    engine::Ref<engine::platformer::BodyController> playerController;
    int landingCount = 0;
    bool isCounting = false;
    bool skipFirst = true;

    void Awake() override;
    void Update() override;
    void ResetData();
    void EnterPlayMode();
    void SetNewGoal(int goal);
    void UpdateLabel();

private:
    void FindController();
    bool LandedOnPlatform() const;
    void ShowText(const std::string& text);
};
