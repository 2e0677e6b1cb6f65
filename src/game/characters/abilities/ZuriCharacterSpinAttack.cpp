/*
 * Damages what the toast flies through. While the toast state reports an attack, ProcessAbility
 * turns the controller's speed into this frame's path, sweeps the body's box along it and hands
 * the hits to CheckHitting. The character, its state and its controller are looked up once in
 * Initialization, and without the state or the controller no sweep is made.
 */
#include "game/characters/abilities/ZuriCharacterSpinAttack.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/CharacterSettings.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ToastController.h"
#include "game/gadgets/Damagable.h"

#include <algorithm>

using engine::Vector2;
using engine::Vector3;

void ZuriCharacterSpinAttack::Initialization() {
    CharacterAbility::Initialization();
    _playerToast = dynamic_cast<PlayerToast*>(character());
    _toastState = _playerToast ? _playerToast->ToastState() : nullptr;
    _toastController = dynamic_cast<ToastController*>(controller());
}

void ZuriCharacterSpinAttack::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("attackLayers", attackLayers);
}

void ZuriCharacterSpinAttack::ProcessAbility() {
    if (!AbilityAuthorized() || !_toastState || !_toastState->InAttack)
        return;
    ToastController* body = _toastController.Get();
    if (!body)
        return;
    const Vector3 from = body->transform()->position();
    // Speed times the frame's time gives the sweep length: at x = 3 with a speed of 10 and a
    // DeltaTime of 0.02, the box goes from 3 to 3.2.
    const Vector2 step = body->WorldSpeed() * body->DeltaTime;
    const Vector3 to(from.x + step.x, from.y + step.y, from.z);
    int count = 0;
    std::span<engine::phys2d::RaycastHit2D> hits;
    body->BoxCastAll(from, to, attackLayers, count, hits);
    CheckHitting(count, hits);
}

void ZuriCharacterSpinAttack::CheckHitting(int count, std::span<engine::phys2d::RaycastHit2D> hits) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size,
    // and the span's size caps the rest: a count of 5 with 3 hits visits 3.
    const size_t n = std::min(hits.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) {
        if (engine::phys2d::Collider2D* collider = hits[i].collider)
            if (auto* target = collider->GetComponent<Damagable>())
                target->Damage();
    }
}
