#pragma once
// The developer's free move shared by the cat's and the toast's abilities: a toggle freezes the
// character, empties its platform masks so it passes through everything, and flies it by the
// movement input at a fixed speed; the mouse drags it when pressed near it; its outline shows
// through walls. Toggling off restores the masks and floats it when it is inside jelly.

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/platformer/CharacterAbility.h"

class PixelCamera;
class ZuriInputManager;

class ZuriCharacterFreeMove : public engine::platformer::CharacterAbility {
public:
    static constexpr float DragDistance = 2.0f;

    float moveSpeed = 2;
    bool freeMoveEnable = false;
    engine::LayerMask PlatformMask;
    engine::LayerMask MovingPlatformMask;
    bool isDragging = false;
    engine::Vector3 dragOffset;

    bool FreeMoveEnable() const { return freeMoveEnable; }

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void EarlyProcessAbility() override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void EnableFreeMove();
    void DisableFreeMove();
    void SetBackOutline(bool state);

protected:
    virtual bool ToggleDown() const = 0;
    // The toast flies by input even while dragged; the cat does not.
    virtual bool MovesWhileDragged() const = 0;
    virtual void EnterJelly() = 0;
    virtual void AfterMainPass() {}

    engine::Ref<ZuriInputManager> zuriInputManager;

private:
    void Drag();

    engine::Ref<PixelCamera> pixelCamera;
};
