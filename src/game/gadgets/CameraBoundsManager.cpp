/*
 * Chooses the room the camera shows by comparing the rooms that hold a tracked character now with
 * those saved at an earlier pulse. Init fills the room list and starts the loop; Pulse only
 * decides and dispatches PlayerEnterCameraBounds, and the handler of that event changes the
 * current room, camera, priorities and check points. The saved sets carry the state from one pulse
 * to the next, so they are cleared together with the current room. Stop events end the loop but
 * keep the room list and priorities, which lets a respawn resume without another Init.
 */
#include "game/gadgets/CameraBoundsManager.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/CameraBoundsSettings.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "devtools/playtest/PlaytestRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "tween/EaseType.h"

#include <algorithm>

namespace {

engine::Ref<CameraBoundsManager>& Instance() {
    static engine::Ref<CameraBoundsManager> instance;
    return instance;
}

bool Contains(const std::vector<engine::Ref<CameraBounds>>& set, const CameraBounds* room) {
    return std::any_of(set.begin(), set.end(),
                       [&](const engine::Ref<CameraBounds>& item) { return item.Get() == room; });
}

// Compares without regard to order: {A, B} equals {B, A}. Equal sizes plus one-way membership are
// enough because Pulse adds each entry of the room list at most once.
bool SameMembers(const std::vector<engine::Ref<CameraBounds>>& a,
                 const std::vector<engine::Ref<CameraBounds>>& b) {
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(),
                       [&](const engine::Ref<CameraBounds>& item) { return Contains(b, item.Get()); });
}

// A null tween is skipped, so the result of a camera call can be passed straight in.
void CutEase(engine::Tween* tween) {
    if (tween)
        tween->SetEase(EaseType::InOut(Ease::Cubic));
}

} // namespace

CameraBoundsManager* CameraBoundsManager::instance() {
    return Instance().Get();
}

CameraBounds* CameraBoundsManager::CurrentBounds() const {
    return currentBounds.Get();
}

PlayerCheckPoint* CameraBoundsManager::GetCloneCheckPoint() const {
    const CameraBounds* room = currentBounds.Get();
    if (!room)
        return nullptr;
    for (const engine::Ref<PlayerCheckPoint>& point : room->checkPoints)
        if (PlayerCheckPoint* live = point.Get();
            live && live->PlayerType == PlayerCheckPoint::Type::ToastClone)
            return live;
    return nullptr;
}

const engine::ListenerTable& CameraBoundsManager::Listeners() const {
    // Built at the first call and shared by every later one. Nine different events lead to OnStop.
    static const engine::ListenerTable table{
        engine::On<&CameraBoundsManager::OnPlayerEnterCameraBounds>("OnPlayerEnterCameraBounds",
                                                                    {GameEvent::PlayerEnterCameraBounds}),
        engine::On<&CameraBoundsManager::OnResetCameraBoundsManager>("OnResetCameraBoundsManager",
                                                                     {GameEvent::ResetCameraBoundsManager}),
        engine::On<&CameraBoundsManager::OnLookCameraOffset>("OnLookCameraOffset",
                                                             {GameEvent::LookCameraOffset}),
        engine::On<&CameraBoundsManager::OnStop>(
            "OnStop",
            {GameEvent::KillPlayer, GameEvent::PlayerEnterExitPortal, GameEvent::PlayerEnterEntranceTube,
             GameEvent::ResetPlayer, LDEvent::PlayCartLevel, LDEvent::PlayLastCartLevel,
             LDEvent::PlayNextCartLevel, LDEvent::PlayNextMapLevel, MDEvent::PlayNextLevel}),
        engine::On<&CameraBoundsManager::OnRespawnPlayer>("OnRespawnPlayer", {GameEvent::RespawnPlayer}),
        engine::On<&CameraBoundsManager::OnToastSoulTransfer>("OnToastSoulTransfer",
                                                              {GameEvent::ToastSoulTransfer}),
        engine::On<&CameraBoundsManager::OnTubeKittyActive>("OnTubeKittyActive",
                                                            {GameEvent::TubeKittyActive}),
        engine::On<&CameraBoundsManager::OnExitTubeEntrance>("OnExitTubeEntrance",
                                                             {GameEvent::ExitTubeEntrance}),
        engine::On<&CameraBoundsManager::OnTriggerTargetEvent>("OnTriggerTargetEvent",
                                                               {GameEvent::TriggerTargetEvent}),
        engine::On<&CameraBoundsManager::OnDisableAllCameraBoundsReset>(
            "OnDisableAllCameraBoundsReset", {GameEvent::DisableAllCameraBoundsReset}),
    };
    return table;
}

// The newest manager wins: one that woke earlier is destroyed and the shared reference moves here.
void CameraBoundsManager::Awake() {
    CameraBoundsManager* existing = Instance().Get();
    if (existing && existing != this)
        engine::Destroy(existing);
    Instance() = this;
    // Up to eight held rooms fit without a new allocation during a pulse. Both cat sets are
    // reserved because Pulse swaps their buffers.
    newBoundsSet.reserve(8);
    newCatSet_.reserve(8);
    savedCatSet_.reserve(8);
}

// A registry settles the cat even when it has none; the scene search runs only without a registry.
// The toast has further fallbacks: the cat's own toast, then the first toast in control.
void CameraBoundsManager::TrackPlayers() {
    zuri_ = nullptr;
    PlayerToast* toast = nullptr;
    if (const ZuriPlayerManager* registry = zuriPlayerManager.Get()) {
        zuri_ = registry->playerZuri();
        toast = registry->playerToast();
    } else {
        for (PlayerZuri* cat : engine::GameObject::FindObjectsOfType<PlayerZuri>())
            if (cat->IsPlayer()) {
                zuri_ = cat;
                break;
            }
    }
    if (!toast && zuri_)
        toast = zuri_->playerToast.Get();
    if (!toast)
        for (PlayerToast* candidate : engine::GameObject::FindObjectsOfType<PlayerToast>())
            if (candidate->inControl) {
                toast = candidate;
                break;
            }
    orgZuriTF = zuri_ ? zuri_->transform() : nullptr;
    orgPlayerToast = toast;
    playerToast = toast;
    orgToastTF = toast ? toast->transform() : nullptr;
}

// Finds the characters and clears old state but starts no loop; that takes Init or a respawn. The
// toast transform is copied after TrackPlayers because it comes from what that finds.
void CameraBoundsManager::OnEnable() {
    TrackPlayers();
    tubeKittyTF = nullptr;
    toastTF = orgToastTF;
    ResetTask();
    ResetBounds();
}

void CameraBoundsManager::OnDisable() {
    zuri_ = nullptr;
    orgZuriTF = nullptr;
    orgToastTF = nullptr;
    orgPlayerToast = nullptr;
    tubeKittyTF = nullptr;
    toastTF = nullptr;
    playerToast = nullptr;
    ResetTask();
    ResetBounds();
    // Unlike OnStop, disabling also forgets the visit history, so the count starts again at zero
    // together with the list.
    boundsPriority.clear();
    currentPriority = 0;
}

void CameraBoundsManager::Init() {
    // Characters placed after the manager woke are found here.
    if (!orgZuriTF && !orgToastTF)
        TrackPlayers();
    toastTF = orgToastTF;
    // The list is rebuilt from the scene, so a repeated Init does not collect a room twice.
    camBoundses.clear();
    for (CameraBounds* room : engine::GameObject::FindObjectsOfType<CameraBounds>())
        camBoundses.emplace_back(room);
    // Rooms already recorded keep their priority; new ones start at 0, below any visited room,
    // whose priority is at least 1.
    for (const engine::Ref<CameraBounds>& room : camBoundses)
        if (std::none_of(boundsPriority.begin(), boundsPriority.end(),
                         [&](const auto& entry) { return entry.first.Get() == room.Get(); }))
            boundsPriority.emplace_back(room, 0);
    RestartPulse();
}

void CameraBoundsManager::RestartPulse() {
    ResetTask();
    // Must follow ResetTask, which clears this flag; without it Update would not react between
    // pulses.
    pulsing_ = true;
    GameUtil::Run(PulsePeriod());
}

engine::Task<void> CameraBoundsManager::PulsePeriod() {
    // One coroutine that goes round, rather than a new one per pulse, so a pulse allocates nothing;
    // each wait reads the token afresh, so a renewed token ends this loop at its next wait.
    while (true) {
        co_await GameUtil::WaitForNextFrame(this, GameUtil::GetToken(this, periodTask));
        Pulse();
        // A round lasts this gap plus the wait for the next frame, so 0.5 s at 60 frames a second
        // gives about 0.52 s between pulses.
        co_await GameUtil::TaskDelay(pulseGap, GameUtil::GetToken(this, periodTask));
    }
}

void CameraBoundsManager::ResetTask() {
    // Cancelling the token stops only the loop; the flag also keeps Update from pulsing on its
    // own.
    pulsing_ = false;
    GameUtil::CancelToken(this, periodTask);
}

// With the saved sets empty, each room that holds a character counts as newly entered at the next
// pulse, and with no current room that entry is a camera cut.
void CameraBoundsManager::ResetBounds() {
    currentBounds = nullptr;
    savedBoundsSet.clear();
    newBoundsSet.clear();
    savedCatSet_.clear();
    newCatSet_.clear();
}

void CameraBoundsManager::SetCurrentBounds(CameraBounds* room) {
    currentBounds = room;
}

int CameraBoundsManager::PriorityOf(const CameraBounds* room) const {
    for (const auto& [bounds, priority] : boundsPriority)
        if (bounds.Get() == room)
            return priority;
    return 0;
}

// Also accepts a room that Init has not recorded, by appending it.
void CameraBoundsManager::SetPriority(CameraBounds& room, int priority) {
    for (auto& [bounds, value] : boundsPriority)
        if (bounds.Get() == &room) {
            value = priority;
            return;
        }
    boundsPriority.emplace_back(&room, priority);
}

bool CameraBoundsManager::HoldsCat(const CameraBounds& room) const {
    // An active tube kitty replaces the cat's position entirely; the cat's own transform counts
    // again once the reference is empty.
    const engine::Transform* cat = tubeKittyTF ? tubeKittyTF.Get() : orgZuriTF.Get();
    return checkKitty && cat && room.IsInBounds(cat->position());
}

// The transform and the toast are separate references and both must be live, so code that changes
// the tracked toast has to set the two together.
bool CameraBoundsManager::HoldsToast(const CameraBounds& room) const {
    const engine::Transform* toast = toastTF.Get();
    const PlayerToast* trackedToast = playerToast.Get();
    return checkToast && toast && trackedToast && trackedToast->isVisible &&
           room.IsInBounds(toast->position());
}

bool CameraBoundsManager::HoldsPlayer(const CameraBounds& room) const {
    return HoldsToast(room) || HoldsCat(room);
}

void CameraBoundsManager::Update() {
    if (!pulsing_)
        return;
    // A player who stands in no room keeps this condition true, because Pulse leaves the current
    // room set. Pulse then runs on every such frame, so it has to stay cheap.
    if (const CameraBounds* room = currentBounds.Get(); room && !HoldsPlayer(*room))
        Pulse();
}

// Both new sets follow the order of the room list, which therefore decides ties. Rooms that no
// longer exist are skipped.
void CameraBoundsManager::Pulse() {
    newBoundsSet.clear();
    newCatSet_.clear();
    for (const engine::Ref<CameraBounds>& ref : camBoundses) {
        const CameraBounds* room = ref.Get();
        if (!room)
            continue;
        const bool cat = HoldsCat(*room);
        if (cat)
            newCatSet_.push_back(ref);
        if (cat || HoldsToast(*room))
            newBoundsSet.push_back(ref);
    }
    // Only a strictly higher priority replaces the best, so among priorities 0, 3, 3 the second
    // room wins. The test for no best yet lets a room of priority 0 be chosen at all.
    const auto firstOfHighest = [&](const std::vector<engine::Ref<CameraBounds>>& from, auto&& counts) {
        CameraBounds* best = nullptr;
        int bestPriority = 0;
        for (const engine::Ref<CameraBounds>& ref : from) {
            if (!counts(ref.Get()))
                continue;
            const int priority = PriorityOf(ref.Get());
            if (!best || priority > bestPriority) {
                best = ref.Get();
                bestPriority = priority;
            }
        }
        return best;
    };
    // The room the cat walked into since the last pulse while the toast was already in it: the rooms
    // that hold someone are the same, but the player has moved on, so it is entered all the same.
    CameraBounds* catEntered = firstOfHighest(newCatSet_, [&](const CameraBounds* room) {
        return !Contains(savedCatSet_, room) && room != currentBounds.Get();
    });
    // Has to come after the cat's entry is worked out, which needs the old set, and before the
    // early returns, so that each pulse leaves its cat set for the next. The swapped-out set is
    // cleared at the start of the next pulse.
    std::swap(savedCatSet_, newCatSet_);
    // A null room sends no event but still saves the set, so the same change is not handled again
    // at the next pulse.
    const auto enter = [&](CameraBounds* room) {
        if (room)
            GameUtil::Dispatch(this, GameEvent::PlayerEnterCameraBounds, room);
        savedBoundsSet = newBoundsSet;
    };
    if (SameMembers(newBoundsSet, savedBoundsSet)) {
        if (catEntered)
            enter(catEntered);
        return;
    }
    // A newly entered room beats the ones already held, whatever their priority. With A saved at
    // priority 1 and B new at 0, B is chosen.
    CameraBounds* chosen = firstOfHighest(
        newBoundsSet, [&](const CameraBounds* room) { return !Contains(savedBoundsSet, room); });
    // Here the held rooms only shrank. If {A, B} became {A} and A is current, the camera stays
    // unless the cat walked into another held room.
    if (!chosen) {
        if (currentBounds && Contains(newBoundsSet, currentBounds.Get()) &&
            Contains(savedBoundsSet, currentBounds.Get())) {
            enter(catEntered);
            return;
        }
        // The current room was left, so the latest visited of the remaining rooms takes over: with
        // B current and {A, B} shrunk to {A}, A is entered.
        chosen = firstOfHighest(newBoundsSet,
                                [&](const CameraBounds* room) { return Contains(savedBoundsSet, room); });
        // No room holds anyone. The saved set is kept on purpose of comparison, so a player who
        // steps out of A and back into A causes no new entry.
        if (!chosen)
            return;
    }
    enter(chosen);
}

float CameraBoundsManager::CamDistanceOf(const CameraBounds& room, bool& found) const {
    // The index is checked for a negative value before the cast, which would turn -1 into a huge
    // number. Callers test the flag, not the distance, and leave the camera distance alone when
    // there is no entry.
    found = settings && room.camSettingIndex >= 0 &&
            static_cast<std::size_t>(room.camSettingIndex) < settings->entries.size();
    return found ? settings->entries[static_cast<std::size_t>(room.camSettingIndex)].camDistance : 0.0f;
}

void CameraBoundsManager::SpawnInBounds(CameraBounds* room) {
    if (!room)
        return;
    bool found = false;
    // The call in the initializer sets the flag before the condition after the semicolon reads it.
    if (const float distance = CamDistanceOf(*room, found); found)
        CameraManager::SetMainCamDistance(distance);
    CameraManager::HardLookAt2D(room->Origin());
    room->FlagEnter();
    // The swap droid's and the copy cat's points place those units when the level has them.
}

void CameraBoundsManager::AssignCheckPointFrom(CameraBounds& room) {
    PlayerToast* toast = orgPlayerToast.Get();
    PlayerZuri* cat = zuri_.Get();
    // Points are applied in list order, so the last one for a character wins, and a room without
    // one leaves the earlier check point in place. The toast served is the original one, even
    // after a soul transfer.
    for (const engine::Ref<PlayerCheckPoint>& ref : room.checkPoints) {
        PlayerCheckPoint* point = ref.Get();
        if (!point)
            continue;
        switch (point->PlayerType) {
        case PlayerCheckPoint::Type::Toast:
            if (toast)
                toast->CheckPoint = point;
            break;
        case PlayerCheckPoint::Type::Duvev:
        case PlayerCheckPoint::Type::Zuri:
            if (cat)
                cat->CheckPoint = point;
            break;
        default:
            break;
        }
    }
}

void CameraBoundsManager::OnPlayerEnterCameraBounds(CameraBounds* room) {
    if (!room)
        return;
    // Every entry is recorded, the current room's again included.
    PlaytestRecorder::RecordEnterBounds(room);
    CameraBounds* old = currentBounds.Get();
    // A repeated entry ends here, so it neither moves the camera nor raises the room's priority.
    if (old == room)
        return;
    if (!old) {
        // With no earlier room to compare against, the reset state is always sent; on a later
        // change of room it is sent only when it differs.
        GameUtil::Dispatch(this, GameEvent::SetPlayerResetAvailable, room->allowPlayerReset);
        currentBounds = room;
        room->SetState(true);
        SpawnInBounds(room);
    } else {
        // The old room is switched off before the new one is switched on, so the two are not
        // active together.
        old->SetState(false);
        if (room->allowPlayerReset != old->allowPlayerReset)
            GameUtil::Dispatch(this, GameEvent::SetPlayerResetAvailable, room->allowPlayerReset);
        currentBounds = room;
        room->SetState(true);
        bool found = false;
        if (const float distance = CamDistanceOf(*room, found); found)
            CutEase(CameraManager::TweenMainCamDistance(distance, kMoveSeconds));
        CutEase(CameraManager::SmoothLookAt2D(room->Origin(), kMoveSeconds));
        room->FlagEnter();
    }
    // The count rises before use, so the third change of room gives priority 3 and the latest room
    // always ranks highest.
    SetPriority(*room, ++currentPriority);
    AssignCheckPointFrom(*room);
}

void CameraBoundsManager::OnResetCameraBoundsManager() {
    tubeKittyTF = nullptr;
    toastTF = orgToastTF;
    playerToast = orgPlayerToast;
}

void CameraBoundsManager::OnLookCameraOffset(engine::Vector3 offset) {
    // The offset is added to the room's origin, not to the camera's present place, so repeated
    // looks do not add up and a zero offset brings the camera back.
    if (CameraBounds* room = currentBounds.Get())
        CutEase(CameraManager::SmoothLookAt2D(room->Origin() + offset, kMoveSeconds));
}

void CameraBoundsManager::OnStop() {
    OnResetCameraBoundsManager();
    ResetTask();
    ResetBounds();
}

void CameraBoundsManager::OnRespawnPlayer() {
    // After OnStop there is no current room, so the next room found is shown with a cut.
    RestartPulse();
}

void CameraBoundsManager::OnToastSoulTransfer(PlayerToast* /*oldToast*/, PlayerToast* newToast) {
    // A null new toast leaves no toast to hold a room until OnResetCameraBoundsManager or another
    // setter restores one.
    toastTF = newToast ? newToast->transform() : nullptr;
    playerToast = newToast;
}

void CameraBoundsManager::OnTubeKittyActive(engine::Component* tubeKitty) {
    tubeKittyTF = tubeKitty ? tubeKitty->transform() : nullptr;
}

void CameraBoundsManager::OnExitTubeEntrance() {
    tubeKittyTF = nullptr;
}

void CameraBoundsManager::OnTriggerTargetEvent(std::string eventName) {
    if (eventName == kDisableResetEvent)
        GameUtil::Dispatch(this, GameEvent::DisableAllCameraBoundsReset);
}

void CameraBoundsManager::OnDisableAllCameraBoundsReset() {
    // Once all listed rooms are false, moving between them finds no difference and sends nothing,
    // so the state for the present room is sent here.
    for (const engine::Ref<CameraBounds>& ref : camBoundses)
        if (CameraBounds* room = ref.Get())
            room->allowPlayerReset = false;
    GameUtil::Dispatch(this, GameEvent::SetPlayerResetAvailable, false);
}
