/*
 * Flies a character by writing its position directly while its platform masks are empty.
 * EarlyProcessAbility handles the toggle and the mouse drag, and ProcessAbility applies the
 * movement input. Derived classes supply the toggle, the choice whether input still counts during
 * a drag, the way into jelly and a hook after the main pass. EnableFreeMove saves the masks that
 * DisableFreeMove puts back, so the two must alternate, and freeMoveEnable makes a repeated call
 * return at once.
 */
#include "game/characters/abilities/ZuriCharacterFreeMove.h"

#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "game/characters/ZuriBodyController.h"
#include "game/characters/ZuriInputManager.h"

using engine::Vector2;
using engine::Vector3;

void ZuriCharacterFreeMove::Initialization() {
    CharacterAbility::Initialization();
    zuriInputManager = dynamic_cast<ZuriInputManager*>(inputManager());
}

void ZuriCharacterFreeMove::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    zuriInputManager = dynamic_cast<ZuriInputManager*>(manager);
}

void ZuriCharacterFreeMove::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("moveSpeed", moveSpeed);
    settings.Require("moveSpeed", moveSpeed >= 0, "must not be negative");
}

void ZuriCharacterFreeMove::EarlyProcessAbility() {
    CharacterAbility::EarlyProcessAbility();
    if (ToggleDown()) {
        if (freeMoveEnable)
            DisableFreeMove();
        else
            EnableFreeMove();
    }
    // Read after the toggle, so dragging is possible in the very pass that enables free move and
    // stops in the one that disables it.
    if (freeMoveEnable)
        Drag();
}

void ZuriCharacterFreeMove::Drag() {
    engine::platformer::BodyController* body = controller();
    if (!body)
        return;
    if (engine::Input::GetMouseButtonDown(0)) {
        if (!pixelCamera)
            pixelCamera = engine::GameObject::FindObjectOfType<PixelCamera>();
        if (const PixelCamera* camera = pixelCamera.Get()) {
            const Vector3 p = camera->GetScreenClickPosition();
            const Vector3 at = transform()->position();
            if ((p - at).magnitude() < DragDistance) {
                isDragging = true;
                // Keeps the grabbed point under the cursor: a press at x 5 on a character at x 4
                // stores 1, and moving the cursor to x 9 puts the character at x 8.
                dragOffset = p - at;
            }
        }
    } else if (engine::Input::GetMouseButton(0)) {
        if (isDragging)
            if (const PixelCamera* camera = pixelCamera.Get()) {
                const Vector3 target = camera->GetScreenClickPosition() - dragOffset;
                body->SetTransformPosition(Vector2(target.x, target.y));
                return;
            }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        isDragging = false;
    }
}

void ZuriCharacterFreeMove::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    engine::platformer::BodyController* body = controller();
    if (freeMoveEnable && body && (MovesWhileDragged() || !isDragging) && zuriInputManager) {
        const Vector2 input = zuriInputManager->PrimaryMovement;
        const Vector3 at = body->transform()->position();
        const float dt = engine::Time::deltaTime();
        // Scaling by frame time keeps the speed steady: at moveSpeed 2 and full input, a frame of
        // 0.02 seconds moves 0.04 units.
        body->SetTransformPosition(Vector2(at.x + input.x * moveSpeed * dt, at.y + input.y * moveSpeed * dt));
    }
    // Runs on every pass, even with free move off, so an override must not assume that it is on.
    AfterMainPass();
}

void ZuriCharacterFreeMove::EnableFreeMove() {
    engine::platformer::BodyController* body = controller();
    // A second enable would save the emptied masks over the real ones, leaving nothing to restore.
    if (freeMoveEnable || !body || !character())
        return;
    // The qualified name calls the base Freeze directly and bypasses an override in the
    // character's own class; DisableFreeMove does the same with UnFreeze.
    character()->engine::platformer::Character::Freeze();
    freeMoveEnable = true;
    PlatformMask = body->PlatformMask;
    MovingPlatformMask = body->MovingPlatformMask;
    body->PlatformMask = engine::LayerMask();
    body->MovingPlatformMask = engine::LayerMask();
    SetBackOutline(true);
}

void ZuriCharacterFreeMove::DisableFreeMove() {
    engine::platformer::BodyController* body = controller();
    if (!freeMoveEnable || !body || !character())
        return;
    character()->engine::platformer::Character::UnFreeze();
    freeMoveEnable = false;
    body->PlatformMask = PlatformMask;
    body->MovingPlatformMask = MovingPlatformMask;
    SetBackOutline(false);
    // A flight through everything can end inside a jelly block, so the derived class enters it by
    // hand here.
    if (auto* zuri = dynamic_cast<ZuriBodyController*>(body);
        zuri && zuri->CheckInJellyBlock(zuri->transform()->position()))
        EnterJelly();
}

void ZuriCharacterFreeMove::SetBackOutline(bool state) {
    if (!character())
        return;
    for (engine::Outline* outline : character()->gameObject()->GetComponentsInChildren<engine::Outline>(true))
        outline->behindGeometry = state;
}
