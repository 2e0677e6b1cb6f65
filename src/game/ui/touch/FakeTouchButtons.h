#pragma once
// Mirrors the input layer's buttons (whatever device presses them) onto the on-screen buttons'
// pictures: a held button shows its pressed picture, and keeps it `pressedDuration` after release.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <array>
#include <memory>

class ZuriInputManager;
namespace engine::platformer {
class InputButton;
}

class FakeTouchButtons : public engine::Behaviour {
public:
    struct Face {
        engine::Ref<engine::ui::Image> image;
        std::shared_ptr<engine::Sprite> pressedSprite;
        float releaseTime = -1;
    };
    // disassemble, jump, eject, swap, toast jump left, toast jump right, interact (optional).
    Face disassembleButton, jumpButton, ejectButton, swapButton, toastJumpLButton, toastJumpRButton,
        interactButton;
    float pressedDuration = 0.16f;
    engine::Ref<ZuriInputManager> zuriInputManager;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Mirror(const engine::platformer::InputButton* button, Face& face, float now);

    std::shared_ptr<engine::platformer::InputButton> disassemble_, jump_, swap_, toastJumpLeft_,
        toastJumpRight_, interact_;
};
