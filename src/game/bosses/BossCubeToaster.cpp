#include "game/bosses/BossCubeToaster.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerToast.h"
#include "game/gadgets/ToastSlotButton.h"

void BossCubeToaster::Spawn() {
    engine::Transform* toaster = toasterTF.Get();
    if (!toaster)
        return;
    toaster->gameObject()->SetActive(true);
    toaster->SetLocalEulerAngles({0, 0, spawnDirection == Direction::LEFT ? 90.0f : -90.0f});
}

void BossCubeToaster::Destroy() {
    if (engine::Transform* toaster = toasterTF.Get())
        toaster->gameObject()->SetActive(false);
    spawnDirection = spawnDirection == Direction::LEFT ? Direction::RIGHT : Direction::LEFT;
}

PlayerToast* BossCubeToaster::ReleaseHeldToast() {
    PlayerToast* held = nullptr;
    if (engine::Transform* toaster = toasterTF.Get())
        for (ToastSlotButton* slot : toaster->gameObject()->GetComponentsInChildren<ToastSlotButton>(true))
            if (PlayerToast* toast = slot->saveToast.Get()) {
                slot->ReleaseToast();
                held = held ? held : toast;
            }
    return held;
}

void BossCubeToaster::RespawnAsync() {
    GameUtil::Run(Respawn());
}

engine::Task<void> BossCubeToaster::Respawn() {
    co_await GameUtil::TaskDelay(this, kRespawnDelay);
    Spawn();
}
