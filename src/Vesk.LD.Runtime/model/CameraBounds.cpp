/*
 * Holds a room's state during play: whether it is on, whether its hints are out and when its hint
 * timer began. FlagEnter starts the timer, as ShowHints does if nothing has yet, and
 * CouldSkipLevel measures from it until ResetRespawnState sets it back to 0.
 */
#include "Vesk.LD.Runtime/model/CameraBounds.h"

#include "Vesk.LD.Runtime/model/HintObject.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"

#include <string>

int CameraBounds::index = 0;

namespace {
// The counter is never reset while the game runs; tests each start a run of their own.
const bool kReset = engine::StaticReset::Register([] { CameraBounds::index = 0; });
} // namespace

engine::Vector3 CameraBounds::Origin() const {
    return transform()->position() + originOffset;
}

bool CameraBounds::CouldSkipLevel() const {
    return engine::Time::time() - showHintsTime > kSkipAfterSeconds;
}

// The edges count as inside, so a point on a side shared by two rooms is in both.
bool CameraBounds::IsInBounds(engine::Vector3 point) const {
    const engine::phys2d::BoxCollider2D* collider = boxCollider2D.Get();
    if (!collider)
        return false;
    const engine::Bounds box = collider->bounds();
    return point.x >= box.min().x && point.x <= box.max().x && point.y >= box.min().y &&
           point.y <= box.max().y;
}

void CameraBounds::SetState(bool value) {
    state = value;
    SetTargetsState(value);
}

void CameraBounds::ResetRespawnState() {
    showingHints = false;
    showHintsTime = 0.0f;
}

void CameraBounds::ShowHints() {
    showingHints = true;
    FlagEnter();
    // Walks a copy, so a change to hintObjects during the calls can't upset the loop.
    const auto hints = hintObjects;
    for (const auto& hint : hints) {
        if (HintObject* live = hint.Get()) {
            live->SetVisual(true);
            live->PlayWobble();
        }
    }
}

// The first call after a reset sets the time; later ones keep it.
void CameraBounds::FlagEnter() {
    if (showHintsTime == 0.0f)
        showHintsTime = engine::Time::time();
}

void CameraBounds::Start() {
    gameObject()->name += std::to_string(index);
    ++index;
}
