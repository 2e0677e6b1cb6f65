#pragma once
// A toast for the toast's tests: the toast's controller and sound names on the root, and its
// abilities on their own node as the character file has them (so their keyed tokens stay apart from
// the root's).

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"
#include "game/characters/abilities/ToastCharacterFreeMove.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/abilities/ToastCharacterStickToButter.h"
#include "game/characters/abilities/ZuriCharacterSpinAttack.h"
#include "game/characters/abilities/ZuriCharacterWallClinging.h"
#include "game/services/ZuriSFX.h"
#include "support/PlatformerLevel.h"

namespace toast_testing {

using namespace engine;
using engine::testing::PlatformerLayers;

inline Template ToastTemplate() {
    return Template{"Toast", [](GameObject& root) {
                        root.SetLayer(PlatformerLayers::Player);
                        root.AddComponent<phys2d::BoxCollider2D>()->SetSize(Vector2(1, 1));
                        root.AddComponent<phys2d::Rigidbody2D>()->bodyType =
                            phys2d::RigidbodyType2D::Kinematic;
                        auto* body = root.AddComponent<ToastController>();
                        body->PlatformMask = LayerMask::Of(PlatformerLayers::Platforms);
                        body->SavedPlatformMask = body->PlatformMask;
                        auto* sfx = root.AddComponent<ZuriSFX>();
                        sfx->toastJump.eventName = "Play_sfx_toast_jump";
                        sfx->toastChargeJump.eventName = "Play_sfx_toast_charge_jump";
                        sfx->toastChargeBegin.eventName = "Play_sfx_toast_charge_begin";
                        sfx->toastChargeCancel.eventName = "Stop_sfx_toast_charge_begin";
                        sfx->toastLandOnWall.eventName = "Play_sfx_toast_land_on_wall";
                        sfx->toastSpeedLaunch.eventName = "Play_sfx_toast_speed_launch";
                        sfx->die.eventName = "Play_sfx_die";
                        // As in the character file: the abilities on their own node, whose keyed
                        // tokens are apart from the root's.
                        GameObject* node = GameObject::Create("Abilities", root.transform());
                        node->AddComponent<ToastCharacterFlipJump>();
                        node->AddComponent<FlipJumpPreviewLineDrawer>();
                        node->AddComponent<ToastCharacterFlipJumpPreview>();
                        node->AddComponent<ToastCharacterSpeedlaunch>();
                        node->AddComponent<ToastCharacterStickToButter>();
                        node->AddComponent<ZuriCharacterWallClinging>();
                        node->AddComponent<ZuriCharacterSpinAttack>()->attackLayers =
                            LayerMask::Of(PlatformerLayers::Default);
                        // As in the file, the free move on its own node outside the ability node.
                        GameObject* freeMove = GameObject::Create("Free Move", root.transform());
                        freeMove->AddComponent<ToastCharacterFreeMove>();
                        auto* toast = root.AddComponent<PlayerToast>();
                        toast->inControl = true;
                        toast->abilityNode = node;
                        toast->AdditionalAbilityNodes.push_back(node);
                        toast->AdditionalAbilityNodes.push_back(freeMove);
                    }};
}

} // namespace toast_testing
