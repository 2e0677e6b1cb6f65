#include "game/flow/editor/LdPlayLevelHelper.h"

#include "Drumel.Common/CameraManager.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ToastController.h"
#include "game/gadgets/players/ToastBodyUnit.h"

#include <algorithm>
#include <span>
#include <vector>

engine::Vector3 LdPlayLevelHelper::MousePoint() const {
    const PixelCamera* camera = pixelCam.Get();
    return camera ? camera->GetScreenClickPosition() : engine::Vector3();
}

std::array<ZuriCharacter*, 2> LdPlayLevelHelper::Characters() const {
    return {cat.Get(), toast.Get()};
}

void LdPlayLevelHelper::OnEnable() {
    LayerGridManager* grid = layers.Get();
    roomless_ = grid && grid->GetUnits(UnitType::CameraBounds).empty();
    if (!roomless_)
        return;
    const engine::Bounds box = grid->GetAllUnitsBound();
    killLine_ = box.center.y - box.extents.y - roomlessMargin;
    if (PlayerZuri* body = cat.Get())
        CameraManager::Follow(body->transform());
}

void LdPlayLevelHelper::OnDisable() {
    if (!roomless_)
        return;
    roomless_ = false;
    CameraManager::Freeze();
}

void LdPlayLevelHelper::KillBelowTheLevel() {
    for (ZuriCharacter* character : Characters())
        if (character && character->transform()->position().y < killLine_ &&
            character->ConditionState.CurrentState != engine::platformer::CharacterConditions::Dead)
            character->Kill();
}

void LdPlayLevelHelper::Update() {
    if (roomless_)
        KillBelowTheLevel();
    if (isDragging && (!draggingToast || !draggingToastController))
        EndDrag();
    if (engine::Input::GetMouseButtonDown(0))
        Click(MousePoint());
    else if (isDragging && engine::Input::GetMouseButton(0))
        Drag(MousePoint());
    if (isDragging && engine::Input::GetMouseButtonUp(0))
        Release();
}

int LdPlayLevelHelper::Click(engine::Vector3 point) {
    results.fill(nullptr);
    const int count = engine::phys2d::Physics2D::OverlapCircle({point.x, point.y}, overlapRaidus,
                                                               engine::LayerMask::Everything(), results);
    if (count <= 0)
        return 0;
    std::vector<engine::Ref<engine::phys2d::Collider2D>> hits(results.begin(), results.begin() + count);
    // A button and its target both under the mouse toggle the target once.
    std::vector<TriggerTarget*> toggled;
    auto toggle = [&](TriggerTarget* target) {
        if (!target || std::find(toggled.begin(), toggled.end(), target) != toggled.end())
            return;
        toggled.push_back(target);
        target->Toggle();
    };
    for (const auto& hit : hits) {
        const engine::phys2d::Collider2D* collider = hit.Get();
        if (!collider)
            continue;
        if (auto* target = collider->GetComponentInParent<TriggerTarget>()) {
            toggle(target);
            continue;
        }
        if (auto* source = collider->GetComponentInParent<TriggerSource>(); source && source->targets) {
            const std::vector<engine::Ref<TriggerTarget>> targets = *source->targets;
            for (const auto& target : targets)
                toggle(target.Get());
        }
    }
    if (!isDragging)
        for (const auto& hit : hits) {
            const engine::phys2d::Collider2D* collider = hit.Get();
            const auto* body = collider ? collider->GetComponentInParent<ToastBodyUnit>() : nullptr;
            if (PlayerToast* toast = body ? body->playerToast.Get() : nullptr) {
                StartDrag(*toast, point);
                break;
            }
        }
    return static_cast<int>(toggled.size());
}

void LdPlayLevelHelper::StartDrag(PlayerToast& toast, engine::Vector3 point) {
    ToastController* controller = toast.toastController();
    if (!controller)
        return;
    draggingToast = &toast;
    draggingToastController = controller;
    dragOffset = point - controller->transform()->position();
    isDragging = true;
    toast.Freeze();
}

void LdPlayLevelHelper::Drag(engine::Vector3 point) {
    ToastController* controller = draggingToastController.Get();
    if (!controller || !draggingToast) {
        // The toast went away under the drag.
        EndDrag();
        return;
    }
    const engine::Vector3 target = point - dragOffset;
    controller->SetTransformPosition({target.x, target.y});
}

void LdPlayLevelHelper::Release() {
    PlayerToast* toast = draggingToast.Get();
    ToastController* controller = draggingToastController.Get();
    if (toast && controller) {
        if (controller->CheckInJellyBlock(toast->transform()->position()))
            toast->EnterJelly();
        else
            toast->UnFreeze();
    }
    EndDrag();
}

void LdPlayLevelHelper::EndDrag() {
    isDragging = false;
    draggingToast = nullptr;
    draggingToastController = nullptr;
}
