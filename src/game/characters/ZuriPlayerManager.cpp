/*
 * Moves the cat and toast units in and out of play and tells the rest of the game about it through
 * events. EnterPlayMode places the characters, then either enters both units at once or starts
 * DelaySpawn, which does so after a wait; ExitPlayMode cancels that wait and takes the units out
 * again. The characters are reached through their unit references on each use, and a missing unit
 * is skipped, so a level may have just one of them.
 */
#include "game/characters/ZuriPlayerManager.h"

#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/LevelCheat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterFreeMove.h"
#include "game/characters/abilities/ToastCharacterFreeMove.h"
#include "game/gadgets/exits/LevelEntranceTube.h"
#include "game/gadgets/players/PlayerUnit.h"

const engine::ListenerTable& ZuriPlayerManager::Listeners() const {
    static const engine::ListenerTable table{};
    return table;
}

PlayerZuri* ZuriPlayerManager::playerZuri() const {
    const PlayerZuriUnit* unit = mainPlayerUnit.Get();
    return unit ? unit->playerZuri.Get() : nullptr;
}

PlayerToast* ZuriPlayerManager::playerToast() const {
    const PlayerToastUnit* unit = toastPlayerUnit.Get();
    return unit ? unit->playerToast.Get() : nullptr;
}

void ZuriPlayerManager::Start() {
    if (!input)
        input = ZuriInputManager::GetInstance();
    LoadCheating();
}

void ZuriPlayerManager::LoadCheating() {
    const bool cheat = LevelCheat::GetCheatState(DeveloperSettings::Get().developerCode);
    if (PlayerZuriUnit* unit = mainPlayerUnit.Get())
        if (auto* freeMove = unit->GetComponentInChildren<KittyCharacterFreeMove>(true)) {
            freeMove->gameObject()->SetActive(cheat);
            if (PlayerZuri* cat = playerZuri())
                cat->CacheAbilities();
        }
    if (PlayerToastUnit* unit = toastPlayerUnit.Get())
        if (auto* freeMove = unit->GetComponentInChildren<ToastCharacterFreeMove>(true)) {
            freeMove->gameObject()->SetActive(cheat);
            if (PlayerToast* toast = playerToast())
                toast->CacheAbilities();
        }
}

void ZuriPlayerManager::SetInputActive(bool state) {
    // Start may not have filled the reference yet, so an early call looks the manager up itself;
    // without one the request is dropped and not remembered.
    ZuriInputManager* manager = input ? input.Get() : ZuriInputManager::GetInstance();
    if (!manager)
        return;
    if (state)
        manager->Active();
    else
        manager->DeActive();
}

void ZuriPlayerManager::EnterPlayMode(bool forceDirectSpawn) {
    PlayerZuriUnit* catUnit = mainPlayerUnit.Get();
    PlayerZuri* cat = playerZuri();
    bool direct = false;
    engine::Vector3 tubePoint;
    // The check point comes first and the entrance tube second; with neither, the cat stays where
    // it stands and the spawn is delayed unless the caller forces it. A non-null cat implies a
    // non-null catUnit, because playerZuri() reads it from that same unit, hence no separate check
    // here.
    if (cat && cat->HaveCheckPoint()) {
        catUnit->UpdateByCheckPoint();
        direct = true;
    } else if (cat && LevelEntranceTube::GetEntracePoint(tubePoint)) {
        cat->transform()->SetPosition(tubePoint);
        if (PlayerAnimation* look = PlayerAnimation::Of(cat))
            look->OnExitTubeEntrance();
        direct = true;
    }
    if (PlayerToastUnit* toastUnit = toastPlayerUnit.Get())
        toastUnit->UpdateByCheckPoint();
    GameUtil::Dispatch(this, GameEvent::PlayerSetAssembleState, cat ? cat->IsAssembled : false);
    if (catUnit)
        catUnit->UpdateTouchControlSchemeByState();
    if (direct || forceDirectSpawn)
        EnterUnits();
    else
        GameUtil::Run(DelaySpawn());
    // This function does not wait for DelaySpawn, so on the delayed path the settings are applied
    // without waiting for the units to enter play.
    if (ZuriAbilitySettingManager* abilities = abilityManager.Get())
        abilities->ApplyDataToCharacter();
}

void ZuriPlayerManager::EnterUnits() {
    if (PlayerZuriUnit* catUnit = mainPlayerUnit.Get())
        catUnit->SetPlayMode(true);
    if (PlayerToastUnit* toastUnit = toastPlayerUnit.Get())
        toastUnit->SetPlayMode(true);
}

engine::Task<void> ZuriPlayerManager::DelaySpawn() {
    // Both characters grow in from nothing while the portals open. A cancelled wait ends the task
    // here, so the units never enter play from it.
    if (PlayerAnimation* look = PlayerAnimation::Of(playerZuri()))
        look->SpawnScale(1).SetDelay(kSpawnDelay);
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(playerToast()))
        look->SpawnScale().SetDelay(kSpawnDelay);
    co_await GameUtil::TaskDelay(kSpawnDelay, GameUtil::GetToken(this, DELAY_SPAWN_TASK));
    EnterUnits();
    // Both characters are looked up again after the wait, as pointers taken before it could be
    // stale by now. The portal events carry the positions they have at this moment, and an
    // invisible toast gets none.
    if (const PlayerZuri* cat = playerZuri())
        GameUtil::Dispatch(this, GameEvent::ShowSpawnPortal, cat->transform()->position());
    if (const PlayerToast* toast = playerToast(); toast && toast->isVisible)
        GameUtil::Dispatch(this, GameEvent::ShowSpawnPortal, toast->transform()->position());
}

void ZuriPlayerManager::ExitPlayMode() {
    // Cancelled first, with the same owner and id that DelaySpawn waits on. Leaving play within
    // the 0.5 s delay would otherwise let the pending task call EnterUnits afterwards and put the
    // units back into play.
    GameUtil::CancelToken(this, DELAY_SPAWN_TASK);
    GameUtil::Dispatch(this, GameEvent::HideAllSpawnPortal);
    if (PlayerZuriUnit* catUnit = mainPlayerUnit.Get())
        catUnit->SetPlayMode(false);
    if (PlayerToastUnit* toastUnit = toastPlayerUnit.Get())
        toastUnit->SetPlayMode(false);
    const PlayerZuri* cat = playerZuri();
    GameUtil::Dispatch(this, GameEvent::PlayerSetAssembleState, cat ? cat->IsAssembled : false);
}

void ZuriPlayerManager::ApplyAbility() {
    if (ZuriAbilitySettingManager* abilities = abilityManager.Get())
        abilities->ApplyDataToCharacter();
}
