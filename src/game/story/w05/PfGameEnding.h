#pragma once
// The game's ending (W05 L02): "start ending" takes the cat out of the player's hands and walks it to
// the right under the hub's music while the credits fade in; "credit" scrolls the credits and the
// camera and, when they have run out, finishes the level into the hub. Closing the pause menu during
// the walk gives the cat back.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"

#include <string>

class PlayerZuri;
class VeInputManager;
class ZuriCharacterHorizontalMovement;
namespace engine::ui {
class CanvasGroup;
}

class PfGameEnding : public engine::EventListener {
public:
    engine::Vector3 endingCamOffset{20, 0, 0};
    float endingCamTime = 10.0f;
    // Ease in and out: flat at both ends.
    engine::AnimationCurve animationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};
    engine::Ref<engine::ui::CanvasGroup> creditsCanvasGroup;
    engine::Ref<engine::Transform> creditTF;
    engine::Vector3 creditMoveOffset{0, 900, 0};
    float creditMoveTime = 10.0f;
    float creditShowDelay = 2.0f;
    float creditEndDelay = 2.0f;
    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<VeInputManager> inputManager;

    bool isZURILeaving = false;
    engine::Ref<ZuriCharacterHorizontalMovement> horizontalMovement;

    void Update() override;
    void OnTriggerTargetEvent(std::string eventName);
    void OnHideInGameMenu();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void StartEnding();
    void Credit();
};
