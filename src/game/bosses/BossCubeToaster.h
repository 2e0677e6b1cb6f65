#pragma once
// The cube boss's toaster: it comes after the cube's first hit, facing one side; a charge that smashes
// it sends it away, and it comes back a second later facing the other side.

#include "Drumel.Common/Direction.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

class PlayerToast;
namespace engine {
class Transform;
}

class BossCubeToaster : public engine::Behaviour {
public:
    static constexpr float kRespawnDelay = 1.0f;

    engine::Ref<engine::Transform> toasterTF;
    Direction spawnDirection = Direction::LEFT;

    void Spawn();
    void Destroy();
    // Lets the toast out of the toaster's slots, so that it is not hidden along with the toaster; answers
    // the toast that was in one, or none.
    PlayerToast* ReleaseHeldToast();
    // Spawns after 1 s; the toaster's removal ends the wait.
    void RespawnAsync();

private:
    engine::Task<void> Respawn();
};
