/*
 * Announces the clone's toast as a soul container at start and withdraws it on destruction only if
 * it was announced, so the two events stay paired.
 */
#include "game/gadgets/players/ToastCloneUnit.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/PlayerToast.h"

void ToastCloneUnit::Start() {
    if (PlayerToast* toast = playerToast.Get()) {
        GameUtil::Dispatch(this, GameEvent::ToastContainerRegister, toast);
        registered_ = true;
    }
}

void ToastCloneUnit::OnDestroy() {
    if (registered_)
        GameUtil::Dispatch(this, GameEvent::ToastContainerUnregister, playerToast.Get());
    registered_ = false;
}
