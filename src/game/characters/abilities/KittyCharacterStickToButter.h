#pragma once
// The cat hangs from a butter paddle on a strand of goo: it drops below the paddle, climbs and slides
// along the strand within the paddle's width, and lets go with the throw button or the toast-jump
// button (which floats it off; with a dangling grab held, that button only lets the grab go).
// Whatever makes the cat hang in a level calls `EnterSticky` with the paddle.

#include "engine/platformer/CharacterAbility.h"
#include "tween/TweenID.h"

namespace engine {
class Transform;
}

class ButterPaddle;
class KittyCharacterDanglingGrabing;
class PlayerZuri;
class PlayerZuriState;
class ZuriInputManager;

class KittyCharacterStickToButter : public engine::platformer::CharacterAbility {
public:
    float moveSpeed = 2;
    float stickyMinHeight = 2;
    float acceptInputDelay = 0.5f;
    float postStickyDelay = 0.8f;
    float horizontalFlipTH = 0.1f;
    // The goo strand shown while hanging; its height follows the cat. Optional.
    engine::Ref<engine::Transform> stickyGoo;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void EnterSticky(ButterPaddle* paddle);
    void ExitSticky();

    ButterPaddle* butter() const;
    float acceptInputTimer() const { return acceptInputTimer_; }
    float postStickyCDTimer() const { return postStickyCDTimer_; }

private:
    void SetGooVisible(bool visible);
    // The drop's elastic swing overshoots by more than the drop itself: it stops at the lowest free
    // height it has reached rather than taking the cat through the floor.
    void KeepDropOutOfWalls();

    engine::Ref<ZuriInputManager> zuriInputManager;
    engine::Ref<PlayerZuri> playerZuri;
    PlayerZuriState* playerZuriState = nullptr;
    engine::Ref<KittyCharacterDanglingGrabing> grabingAbility;
    engine::Ref<ButterPaddle> butter_;
    float acceptInputTimer_ = 0;
    float postStickyCDTimer_ = 0;
    float stickyGooHeight = 0;
    float stickyFreeY_ = 0;
    TweenID stickyTween;
};
