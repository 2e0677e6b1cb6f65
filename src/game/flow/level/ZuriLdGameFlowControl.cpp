/*
 * Runs a level while it is being played: the restart button, respawns after a reset or a death,
 * and the ways out of the level. Events come in through the listener table, and the longer ones
 * start tasks with two cancellation names, one for respawns and one for exits. A respawn raises
 * the global loading flag, which silences Update, and holdsLoadingFlag_ remembers that this object
 * raised it, so that a respawn cut short can give it back. Exits by portal or tube record the
 * result first, play the cat's animation, and then act according to the game mode. Tasks hold
 * references instead of pointers and read them again after a wait, since a unit may be gone by
 * then.
 */
#include "game/flow/level/ZuriLdGameFlowControl.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "devtools/playtest/PlaytestRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/services/LogConsole.h"
#include "engine/tween/Tween.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterMeow.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/flow/level/PixelCameraControl.h"
#include "game/gadgets/ICollectibleUnit.h"
#include "game/gadgets/exits/ExitPortal.h"
#include "game/gadgets/exits/LevelEntranceTube.h"
#include "game/services/GameProgress.h"
#include "game/services/LdInputManager.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"
#include "game/ui/menus/InGameUIManager.h"
#include "tween/TweenExtSystem.h"

#include <fmt/format.h>

#include <vector>

// Static, so the value outlives the scene. OnSetPlayerResetAvailable changes it; while it is false
// the restart button can do no more than meow.
bool ZuriLdGameFlowControl::EnableResetPlayer = true;
// Raised when a portal exit begins and lowered by the next Awake.
bool ZuriLdGameFlowControl::IsPlayerExiting = false;

namespace {

// The constant exists for its side effect: initialising it registers a callback that puts both
// flags back to their starting values. A new static flag here belongs in the callback too.
const bool kReset = engine::StaticReset::Register([] {
    ZuriLdGameFlowControl::EnableResetPlayer = true;
    ZuriLdGameFlowControl::IsPlayerExiting = false;
});

// The cat's portal animations: the move and spin are not awaited, the shrink is.
constexpr float kPortalShrinkTime = 0.4f;
// Serves as the length of both tube tweens and as the wait before the level ends, so the animation
// and the exit finish together.
constexpr float kTubeMoveTime = 0.5f;

bool IsEditorPlayMode() {
    return GameLauncher::inVeskPlayMode();
}

} // namespace

const engine::ListenerTable& ZuriLdGameFlowControl::Listeners() const {
    using F = ZuriLdGameFlowControl;
    // Built on the first call and shared by all instances. That works because the entries name
    // member functions and hold no object.
    static const engine::ListenerTable table{
        engine::On<&F::OnResetPlayer>("OnResetPlayer", {GameEvent::ResetPlayer}, 10),
        engine::On<&F::OnKillPlayer>("OnKillPlayer", {GameEvent::KillPlayer}, 10),
        engine::On<&F::OnPlayerEnterPortal>("OnPlayerEnterPortal", {GameEvent::PlayerEnterExitPortal}),
        engine::On<&F::OnPlayerEnterEntranceTube>("OnPlayerEnterEntranceTube",
                                                  {GameEvent::PlayerEnterEntranceTube}),
        engine::On<&F::OnPlayerEnterExitArea>("OnPlayerEnterExitArea", {GameEvent::PlayerEnterExitArea}),
        engine::On<&F::OnResetEntireLevel>("OnResetEntireLevel", {GameEvent::ResetEntireLevel}),
        engine::On<&F::OnSetGravityZoneExitSFX>("OnSetGravityZoneExitSFX",
                                                {GameEvent::SetGravityZoneExitSFX}),
        engine::On<&F::OnContainerFlowInit>("OnContainerFlowInit", {GameEvent::ContainerFlowInit}),
        engine::On<&F::OnCartLevelChanged>(
            "OnCartLevelChanged",
            {LDEvent::PlayCartLevel, LDEvent::PlayLastCartLevel, LDEvent::PlayNextCartLevel}),
        engine::On<&F::OnLdExitPlayLevel>("OnLdExitPlayLevel", {LDEvent::ExitPlayLevel}),
        engine::On<&F::OnSetPlayerResetAvailable>("OnSetPlayerResetAvailable",
                                                  {GameEvent::SetPlayerResetAvailable}),
        engine::On<&F::OnToastControlSchemeChanged>("OnToastControlSchemeChanged",
                                                    {GameEvent::ToastControlSchemeChanged}),
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
    };
    return table;
}

void ZuriLdGameFlowControl::Awake() {
    // The flag is static and may still be raised from the portal exit that led to this scene.
    IsPlayerExiting = false;
}

// Input managers that were already set are kept and missing ones are looked up; gameInput is taken
// from the singleton in either case.
void ZuriLdGameFlowControl::Start() {
    gameInput = ZuriInputManager::GetInstance();
    if (!input)
        input = VeInputManager::GetInstance();
    if (!ldInput)
        ldInput = engine::GameObject::FindObjectOfType<LdInputManager>();
    // The ability is fetched once. If the cat is missing at this point, Meow and MeowLoud stay
    // silent from then on.
    if (const PlayerZuri* cat = playerZuri.Get())
        meowAbility = cat->meow();
}

template <class Callback>
void ZuriLdGameFlowControl::ForEachUnit(Callback&& callback) const {
    const LdToolControl* control = tool.Get();
    const LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return;
    // A copy first: a unit's state hook may add or remove units.
    std::vector<engine::Ref<Unit>> units;
    layers->ProcessAllUnits([&units](Unit& unit) { units.emplace_back(&unit); });
    // A unit destroyed by an earlier callback gives null and is passed over; one added during the
    // walk is not visited.
    for (const auto& ref : units)
        if (Unit* unit = ref.Get())
            callback(*unit);
}

void ZuriLdGameFlowControl::Meow() {
    if (KittyCharacterMeow* meow = meowAbility.Get())
        meow->Meow();
}

void ZuriLdGameFlowControl::MeowLoud() {
    if (KittyCharacterMeow* meow = meowAbility.Get())
        meow->MeowLoud();
}

void ZuriLdGameFlowControl::PlayerInputActive(bool on) {
    VeInputManager* players = input.Get();
    if (!players)
        return;
    if (on)
        players->Active();
    else
        players->DeActive();
}

void ZuriLdGameFlowControl::Update() {
    // Covers scene loads and this object's own respawns, so no restart press is read while either
    // is under way.
    if (GameLauncher::InLoadingState)
        return;
    if (IsEditorPlayMode()) {
        const LdInputManager* editor = ldInput.Get();
        // Keys typed while the log console window is open must not end the play test.
        if (editor && (editor->UIStartButtonDown() || editor->EnterPlayButtonDown()) &&
            !engine::LogConsole::IsWindowShown())
            GameUtil::Dispatch(this, LDEvent::ExitPlayLevel);
    }
    // The play mode is asked for again because the exit just dispatched may have ended it.
    if (IsEditorPlayMode() || GameLauncher::GameMode == GameMode::PlayLevel)
        ProcessRestartButton();
    else if (GameLauncher::GameMode == GameMode::WorldBase) {
        // There is nothing to restart in the world base, so a release just meows.
        const ZuriInputManager* buttons = gameInput.Get();
        if (buttons && buttons->IsRestartButtonUp())
            Meow();
    }
}

// Tells a tap from a hold, with shouldProcessResetPlayer marking a press not yet answered. If the
// hold time were 1 s, a release at 0.3 s would cancel the countdown and meow, while holding for
// the full second would reset the player with a loud meow and the later release would do nothing.
void ZuriLdGameFlowControl::ProcessRestartButton() {
    const ZuriInputManager* buttons = gameInput.Get();
    if (!buttons)
        return;
    const bool down = buttons->IsRestartButtonDown();
    const bool up = buttons->IsRestartButtonUp();
    // With resets off no countdown is announced and a release simply meows. The press marker is
    // shared with the path below, so a press begun before the switch is still answered after it.
    if (!EnableResetPlayer) {
        if (down)
            shouldProcessResetPlayer = true;
        if (up && shouldProcessResetPlayer) {
            shouldProcessResetPlayer = false;
            Meow();
        }
        return;
    }
    if (down) {
        GameUtil::Dispatch(this, GameEvent::DelayResetPlayerBegin, ResetPlayerButtonHoldTime);
        shouldProcessResetPlayer = true;
        return;
    }
    // A release in the same frame that the hold time is reached counts as a tap, because up is
    // tested first.
    if (!up && shouldProcessResetPlayer && buttons->IsRestartButtonHold(ResetPlayerButtonHoldTime)) {
        GameUtil::Dispatch(this, GameEvent::ResetPlayer);
        // Clearing the marker keeps a button that stays down from resetting again on the next
        // frame.
        shouldProcessResetPlayer = false;
        MeowLoud();
        return;
    }
    if (up && shouldProcessResetPlayer) {
        // Listeners were told of a countdown on the press, so a short press has to call it off.
        GameUtil::Dispatch(this, GameEvent::DelayResetPlayerCancel);
        shouldProcessResetPlayer = false;
        Meow();
    }
}

// Must be matched by the end of Respawn or by ReleaseLoadingFlag. Otherwise Update stays silent
// and the player input stays off.
void ZuriLdGameFlowControl::BeginRespawn() {
    GameLauncher::InLoadingState = true;
    // Marks the loading flag as ours, which distinguishes a respawn from a real scene load in
    // OnResetEntireLevel and in the clean-up.
    holdsLoadingFlag_ = true;
    PlayerInputActive(false);
    VeskVibration::ClearAllHaptic();
}

void ZuriLdGameFlowControl::OnResetPlayer() {
    GameUtil::Run(ResetSequence());
}

void ZuriLdGameFlowControl::OnKillPlayer() {
    // Guards deaths alone: a reset asked for by the player respawns whatever this setting says.
    if (!respawnAfterKill)
        return;
    GameUtil::Run(KillSequence());
}

engine::Task<void> ZuriLdGameFlowControl::ResetSequence() {
    PlaytestRecorder::RecordReset();
    // Shares its cancellation name with KillSequence, so one cancel in OnLdExitPlayLevel stops
    // whichever of them is running.
    const engine::CancellationToken token = GameUtil::GetToken(this, KILL_TASK);
    BeginRespawn();
    GameUtil::Dispatch(this, GameEvent::HideDialog);
    // The blur is awaited so that the units jump back after the picture has blurred. Without a
    // camera the respawn goes straight on.
    if (PixelCameraControl* camera = pixelCameraControl.Get())
        co_await TweenExtSystem::GetUnitTask(camera->BlurOut(), token);
    co_await Respawn(token);
}

engine::Task<void> ZuriLdGameFlowControl::KillSequence() {
    PlaytestRecorder::RecordDeath();
    const engine::CancellationToken token = GameUtil::GetToken(this, KILL_TASK);
    BeginRespawn();
    // Gives the death time to be seen before the blur; input is already off and the loading flag
    // already up.
    co_await GameUtil::TaskDelay(resetDelay, token);
    if (PixelCameraControl* camera = pixelCameraControl.Get())
        co_await TweenExtSystem::GetUnitTask(camera->BlurOut(), token);
    co_await Respawn(token);
}

// The shared second half of a reset and a death, to be called after BeginRespawn. Units are reset,
// one frame passes, they enter their respawned state, and two frames after RespawnPlayer goes out
// the loading flag falls and the picture clears.
engine::Task<void> ZuriLdGameFlowControl::Respawn(engine::CancellationToken token) {
    SetAllUnitsResetRespawn();
    // The frame between the passes lets the effects of the reset settle, so no unit enters its
    // respawned state beside one that has yet to be reset.
    co_await GameUtil::WaitForNextFrame(this, token);
    SetAllUnitsEnterRespawn();
    // A player who opened the settings during the respawn keeps input off; turning it on here
    // would let the character move behind the menu.
    if (!InGameUIManager::IsInSettings)
        PlayerInputActive(true);
    GameUtil::Dispatch(this, GameEvent::RespawnPlayer);
    co_await GameUtil::TaskDelayFrame(this, 2, token);
    // The two flags fall together. After this a cancelled task has nothing to give back.
    GameLauncher::InLoadingState = false;
    holdsLoadingFlag_ = false;
    if (PixelCameraControl* camera = pixelCameraControl.Get())
        camera->BlurIn();
}

// Players are left out of the sweep and handled last through their own references, so they are
// reset once, after the level around them: first the cat, then the toast.
void ZuriLdGameFlowControl::SetAllUnitsResetRespawn() {
    ForEachUnit([](Unit& unit) {
        if (!UnitTypeExtensions::IsPlayer(unit.type))
            unit.ResetRespawnState();
    });
    if (Unit* cat = mainPlayerUnit.Get())
        cat->ResetRespawnState();
    if (Unit* toast = toastPlayerUnit.Get())
        toast->ResetRespawnState();
}

// Keeps the order of the reset pass, so the players enter a level whose other units have already
// done so.
void ZuriLdGameFlowControl::SetAllUnitsEnterRespawn() {
    ForEachUnit([](Unit& unit) {
        if (!UnitTypeExtensions::IsPlayer(unit.type))
            unit.EnterRespawnState();
    });
    if (Unit* cat = mainPlayerUnit.Get())
        cat->EnterRespawnState();
    if (Unit* toast = toastPlayerUnit.Get())
        toast->EnterRespawnState();
}

void ZuriLdGameFlowControl::OnPlayerEnterPortal(ExitPortal* exitPortal) {
    if (!exitPortal)
        return;
    // The pointer becomes a reference on the way in, which lets the task notice a portal destroyed
    // during its waits.
    GameUtil::Run(PortalExit(exitPortal));
}

engine::Task<void> ZuriLdGameFlowControl::PortalExit(engine::Ref<ExitPortal> portal) {
    IsPlayerExiting = true;
    // Runs before the first wait, so the result is recorded even if the exit is cancelled during
    // the animation.
    PreExitLevelAction();
    const engine::CancellationToken token = GameUtil::GetToken(this, LEVEL_COMPLETE_TASK);
    // With the collider off, the cat drifting inside the portal cannot set off a second exit.
    if (ExitPortal* target = portal.Get())
        target->SetColliderEnabled(false);
    if (PlayerZuri* cat = playerZuri.Get())
        cat->Freeze();
    PlayerInputActive(false);
    // The cat drifts into the portal spinning, then shrinks into it.
    if (PlayerAnimation* look = PlayerAnimation::Of(playerZuri.Get())) {
        // Without a portal there is no place to drift to, but the cat still spins.
        if (ExitPortal* target = portal.Get())
            look->TweenVisualTo(target->transform()->position());
        look->EnterPortalSpin();
    }
    // Counted from the start, the sound comes at 0.5 s, the shrink begins at 1.0 s, and at 1.4 s
    // the vibration fires and the portal starts to close.
    co_await GameUtil::TaskDelay(0.5f, token);
    if (const PlayerZuri* cat = playerZuri.Get(); cat && cat->sfx)
        cat->sfx->toPortal.Play(gameObject());
    co_await GameUtil::TaskDelay(0.5f, token);
    if (PlayerAnimation* look = PlayerAnimation::Of(playerZuri.Get()))
        look->EnterPortalScale();
    co_await GameUtil::TaskDelay(kPortalShrinkTime, token);
    VeskVibration::Heavy(PlayerType::ZURI);
    ExitPortal* target = portal.Get();
    if (!target)
        co_return;
    co_await TweenExtSystem::GetUnitTask(target->ScaleDown(), token);
    // Read again because the portal may have been destroyed during its own closing animation; the
    // pointer from before the wait must not be used.
    target = portal.Get();
    if (!target)
        co_return;
    if (target->hasTargetScene()) {
        // A target scene replaces the usual end of the level. Outside PlayLevel the exit stops
        // here, and PostExitLevelAction is not reached either.
        if (GameLauncher::GameMode != GameMode::PlayLevel)
            co_return;
        // A scene name from the level file: looked up in the scene table, never taken as a path.
        const engine::SceneEntry* entry = engine::SceneManager::FindEntry(target->targetScene);
        if (!entry) {
            engine::Log::Error("Exit portal: no scene \"{}\"", target->targetScene);
            co_return;
        }
        LoadingManager::LoadScene(entry->path, false);
        co_return;
    }
    PostExitLevelAction(target->toBranch);
}

void ZuriLdGameFlowControl::OnPlayerEnterEntranceTube(LevelEntranceTube* tube) {
    if (!tube)
        return;
    GameUtil::Run(TubeExit(tube));
}

// Follows the portal exit in outline but with a single wait: moving, shrinking and the sound start
// together. The tube is not read after that wait, so the level ends even if the tube is gone by
// then.
engine::Task<void> ZuriLdGameFlowControl::TubeExit(engine::Ref<LevelEntranceTube> tube) {
    PreExitLevelAction();
    const engine::CancellationToken token = GameUtil::GetToken(this, LEVEL_COMPLETE_TASK);
    if (LevelEntranceTube* target = tube.Get())
        target->SetColliderEnabled(false);
    if (PlayerZuri* cat = playerZuri.Get())
        cat->Freeze();
    PlayerInputActive(false);
    // The cat is drawn into the tube's mouth and shrinks away as it goes.
    if (PlayerAnimation* look = PlayerAnimation::Of(playerZuri.Get())) {
        LevelEntranceTube* target = tube.Get();
        // If the tube or its mouth is missing, the cat shrinks where it stands.
        if (engine::Transform* mouth = target ? target->suckPoint.Get() : nullptr)
            look->TweenVisualTo(mouth->position()).SetTime(kTubeMoveTime).SetEase(engine::Easing::InCubic);
        look->EnterPortalScale().SetTime(kTubeMoveTime).SetEase(engine::Easing::InCubic);
    }
    if (const PlayerZuri* cat = playerZuri.Get(); cat && cat->sfx)
        cat->sfx->toPortal.Play(gameObject());
    co_await GameUtil::TaskDelay(kTubeMoveTime, token);
    PostExitLevelAction(false);
}

void ZuriLdGameFlowControl::OnPlayerEnterExitArea() {
    // There is no animation to wait for, so the level ends within the event itself.
    PostExitLevelAction(false);
}

void ZuriLdGameFlowControl::PreExitLevelAction() {
    // The finish is recorded before the analytics go out, so that what is sent can include it.
    PlaytestRecorder::RecordFinish();
    PlaytestRecorder::SendLevelAnalytics();
    CheckCollectible();
}

void ZuriLdGameFlowControl::CheckCollectible() {
    int total = 0;
    int collected = 0;
    ForEachUnit([&](Unit& unit) {
        if (unit.type != UnitType::Collectible)
            return;
        ++total;
        // A unit of the collectible type that lacks the interface still raises the total but
        // cannot count as collected.
        if (const auto* collectible = dynamic_cast<const ICollectibleUnit*>(&unit);
            collectible && collectible->IsCollected())
            ++collected;
    });
    // A level without collectibles shows no message; with five, three of them taken, it reads "You
    // collected 3/5".
    if (total > 0)
        TextNotification::Show(fmt::format("You collected {}/{}", collected, total));
}

// The common end of the exits, where the game mode decides what follows. A mode without a case
// does nothing.
void ZuriLdGameFlowControl::PostExitLevelAction(bool toBranch) {
    switch (GameLauncher::GameMode) {
    case GameMode::PlayLevel:
        if (!GameProgress::CurrentLevel()) {
            engine::Log::Warning("Level finished: no world node follows");
            break;
        }
        // Has to come before PlayNextLevel: it marks the current level, and moving on may change
        // which level that is.
        if (toBranch)
            GameProgress::SetCurrentLevelHiddenReveal();
        GameProgress::PlayNextLevel(toBranch, false);
        GameProgress::ShouldSave = true;
        break;
    case GameMode::LdPlayLevel:
        // The event also reaches OnLdExitPlayLevel here, which cancels the exit task. That costs
        // nothing, since a portal or tube exit has no step left after this call.
        GameUtil::Dispatch(this, LDEvent::ExitPlayLevel);
        break;
    case GameMode::MdPlayLevel:
        // Carries the branch along, because in this mode the listener and not GameProgress deals
        // with what follows.
        GameUtil::Dispatch(this, MDEvent::ExitPlayLevel, toBranch);
        break;
    case GameMode::CartPlay:
        // Comes back to OnCartLevelChanged as well, which freezes the cat.
        GameUtil::Dispatch(this, LDEvent::PlayNextCartLevel);
        break;
    default:
        break;
    }
}

// Names must match exactly, and an unknown one does nothing. The ability and idle switches work in
// any mode, while the roller scenes need PlayLevel.
void ZuriLdGameFlowControl::OnTriggerTargetEvent(std::string eventName) {
    const auto permitToastJump = [this](bool permitted) {
        if (const PlayerToast* toast = playerToast.Get())
            if (ToastCharacterFlipJump* jump = toast->FlipJumpAbility())
                jump->PermitAbility(permitted);
    };
    // Stays null unless one of the roller names matched, which is how the check after the chain
    // tells a scene change from a plain switch.
    const char* roller = nullptr;
    if (eventName == "disable toast jump") {
        permitToastJump(false);
    } else if (eventName == "disable kitty random idle") {
        if (PlayerAnimation* look = PlayerAnimation::Of(playerZuri.Get()))
            look->canPlayRandomIdle = false;
    } else if (eventName == "enable toast jump") {
        permitToastJump(true);
    } else if (eventName == "enter roller 2") {
        roller = ROLLER_2;
    } else if (eventName == "enter roller 1") {
        roller = ROLLER_1;
    }
    if (!roller || GameLauncher::GameMode != GameMode::PlayLevel)
        return;
    LoadingManager::LoadScene(
        fmt::format("Assets/Scenes/{}/{}{}", LevelSceneTable::kMiniGameFolder, roller, SCENE_EXTENSION),
        false);
}

void ZuriLdGameFlowControl::OnContainerFlowInit() {
    // Collected before anything is switched, so a unit changing its mode cannot alter which units
    // take part.
    std::vector<engine::Ref<Unit>> flagged;
    ForEachUnit([&flagged](Unit& unit) {
        if (unit.reloadWhenContaineInit)
            flagged.emplace_back(&unit);
    });
    // Two passes on purpose: all flagged units have left play mode before the first one enters it
    // again, so none restarts next to a neighbour still in its old state.
    for (const auto& ref : flagged)
        if (Unit* unit = ref.Get())
            unit->SetPlayMode(false);
    for (const auto& ref : flagged)
        if (Unit* unit = ref.Get())
            unit->SetPlayMode(true);
}

void ZuriLdGameFlowControl::OnResetEntireLevel() {
    // A second answer to the same restart (a mini-game's flow reloads too) would queue a second load.
    if ((GameLauncher::InLoadingState && !holdsLoadingFlag_) || LoadingManager::LoadingScreenRequested)
        return;
    // Reached during this object's own respawn too, since the test above lets a loading flag held
    // here pass. With the flag raised by someone else, the restart is dropped.
    PlayerInputActive(false);
    LoadingManager::ReloadScene();
}

void ZuriLdGameFlowControl::OnSetGravityZoneExitSFX(bool state) {
    if (PlayerZuri* cat = playerZuri.Get())
        cat->playGravityExitSFX = state;
    // The toast has no exit sound of its own to switch.
}

void ZuriLdGameFlowControl::OnCartLevelChanged() {
    // Holds the cat still for all three cart events; the change of level is left to other
    // listeners.
    if (PlayerZuri* cat = playerZuri.Get())
        cat->Freeze();
}

void ZuriLdGameFlowControl::OnLdExitPlayLevel() {
    // The tasks are cancelled before the flag is given back, so a respawn cannot resume and carry
    // on in the editor.
    GameUtil::CancelToken(this, KILL_TASK);
    GameUtil::CancelToken(this, LEVEL_COMPLETE_TASK);
    // With no respawn in progress, the loading flag and the blur are not ours to touch.
    if (!holdsLoadingFlag_)
        return;
    // The cancelled respawn would leave every menu and editor action dead and the picture blurred.
    ReleaseLoadingFlag();
    if (PixelCameraControl* camera = pixelCameraControl.Get()) {
        // The tween is cancelled first, or it could go on blurring after the camera has been
        // updated.
        camera->blurTween.Cancel();
        camera->UpdatePixelCam();
    }
}

// Gives up our claim in any case, but lowers the global flag just when no loading is present or
// requested. If a scene load was requested in mid-respawn, InLoadingState stays true, because the
// flag now belongs to that load.
void ZuriLdGameFlowControl::ReleaseLoadingFlag() {
    holdsLoadingFlag_ = false;
    if (!LoadingManager::Exists() && !LoadingManager::LoadingScreenRequested)
        GameLauncher::InLoadingState = false;
}

void ZuriLdGameFlowControl::OnDestroy() {
    // A level reloaded without the loading screen (a boss's reload, a reset gadget) while a respawn
    // ran would leave the next scene thinking it is still loading: deaf to its keys and its menu.
    if (holdsLoadingFlag_)
        ReleaseLoadingFlag();
}

void ZuriLdGameFlowControl::OnSetPlayerResetAvailable(bool state) {
    // Takes effect at the next Update. A countdown already announced is not called off here, and
    // the release of that press then meows.
    EnableResetPlayer = state;
}

void ZuriLdGameFlowControl::OnToastControlSchemeChanged() {
    // The toast's flip-jump ability reads the control scheme again; the toast hands it in with the
    // ability.
}
