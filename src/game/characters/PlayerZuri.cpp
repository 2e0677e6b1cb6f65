/*
 * Joins the cat with its toast, parts them again, and keeps speeds, level bounds, visuals and
 * abilities in step with the mode. TryAssemble pairs a separate cat with the toast it catches and
 * stacks further catches in cloneToastList; TryDisAssemble throws the clones first, newest first,
 * and the main toast last. IsAssembled, playerToast, orgToast and the clone list are the shared
 * state, and the speed updates read IsAssembled, so they run after it changes. Abilities are
 * looked up once in CacheAbilities and tested for null before use. Game events arrive through
 * named handlers that OnEnable registers and OnDisable removes.
 */
#include "game/characters/PlayerZuri.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/PopEmoji.h"
#include "game/characters/presentation/ScreenShake.h"

#include "game/characters/abilities/KittyCharacterFreeMove.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/KittyCharacterCarry.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/characters/abilities/KittyCharacterMeow.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/KittyCharacterSwapPos.h"
#include "game/characters/abilities/ZuriAbilitySwap.h"
#include "game/characters/abilities/ZuriCharacterCarryCopyCat.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/characters/abilities/ZuriCharacterSwim.h"
#include "game/gadgets/KittyEntrance.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"

using engine::Vector2;
using engine::Vector3;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

namespace {

// The listeners every cat has, then those of the player's cat only.
constexpr int kEveryCatListeners = 2;
// Ties an event to a handler by name; the names used here are those listed in PublishedHandlers.
// Two events may share a handler, as ResetPlayer and KillPlayer do.
struct ListenerRow {
    GameEvent event;
    const char* handler;
};
// Row order matters: SetListening registers the first kEveryCatListeners rows for a cat that is
// not the player and all of them for the player. The two speed-up rows must therefore stay on top,
// and a row for the player alone goes below them.
constexpr ListenerRow kListeners[] = {
    {GameEvent::KittySpeedUpStart, "OnKittySpeedUpStart"},
    {GameEvent::KittySpeedUpEnd, "OnKittySpeedUpEnd"},
    {GameEvent::ToastEnterSlot, "OnToastEnterSlot"},
    {GameEvent::ToastExitSlot, "OnToastExitSlot"},
    {GameEvent::ZuriAssignNewToast, "OnZuriAssignNewToast"},
    {GameEvent::SwapAreaEnter, "OnSwapAreaEnter"},
    {GameEvent::SwapAreaExit, "OnSwapAreaExit"},
    {GameEvent::ExitTubeEntrance, "OnExitTubeEntrance"},
    {GameEvent::EnterTubeConnector, "OnEnterTubeConnector"},
    {GameEvent::EnterTubeFromConnector, "OnEnterTubeFromConnector"},
    {GameEvent::TubeExitSwapBufferCheck, "OnTubeExitSwapBufferCheck"},
    {GameEvent::KittyEmoji, "OnKittyEmoji"},
    {GameEvent::ResetPlayer, "OnResetPlayer"},
    {GameEvent::KillPlayer, "OnResetPlayer"},
};

constexpr float kCloudWallTestScale = 0.9f;

} // namespace

// Publishes the handlers under the names that kListeners refers to. There is one entry fewer than
// there are listener rows, because OnResetPlayer serves two events.
std::span<const engine::Handler> PlayerZuri::PublishedHandlers() const {
    using C = PlayerZuri;
    // Static, so the returned span still points at live entries after the call ends.
    static const engine::Handler handlers[] = {
        engine::MakeHandler<&C::OnKittySpeedUpStart>("OnKittySpeedUpStart"),
        engine::MakeHandler<&C::OnKittySpeedUpEnd>("OnKittySpeedUpEnd"),
        engine::MakeHandler<&C::OnToastEnterSlot>("OnToastEnterSlot"),
        engine::MakeHandler<&C::OnToastExitSlot>("OnToastExitSlot"),
        engine::MakeHandler<&C::OnZuriAssignNewToast>("OnZuriAssignNewToast"),
        engine::MakeHandler<&C::OnSwapAreaEnter>("OnSwapAreaEnter"),
        engine::MakeHandler<&C::OnSwapAreaExit>("OnSwapAreaExit"),
        engine::MakeHandler<&C::OnExitTubeEntrance>("OnExitTubeEntrance"),
        engine::MakeHandler<&C::OnEnterTubeConnector>("OnEnterTubeConnector"),
        engine::MakeHandler<&C::OnEnterTubeFromConnector>("OnEnterTubeFromConnector"),
        engine::MakeHandler<&C::OnTubeExitSwapBufferCheck>("OnTubeExitSwapBufferCheck"),
        engine::MakeHandler<&C::OnKittyEmoji>("OnKittyEmoji"),
        engine::MakeHandler<&C::OnResetPlayer>("OnResetPlayer"),
    };
    return handlers;
}

void PlayerZuri::Initialization() {
    ZuriCharacter::Initialization();
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    // The cast gives null when the controller is of another type, which is why later uses of
    // _kittyController test it first.
    _kittyController = dynamic_cast<KittyController*>(controller());
    _playerState = std::make_unique<PlayerZuriState>(*this);
    // Keeps the toast the cat started with. playerToast may later point to another one after a
    // catch or an assignment event, and the IsMainToastUnique checks compare against this first
    // one.
    orgToast = playerToast;
}

void PlayerZuri::CacheAbilities() {
    ZuriCharacter::CacheAbilities();
    _horizontalMovement = FindAbility<engine::platformer::CharacterHorizontalMovement>();
    _zuriFloat = FindAbility<ZuriCharacterFloat>();
    _zuriAbilitySwap = FindAbility<ZuriAbilitySwap>();
    _enterTube = FindAbility<KittyCharacterEnterTube>();
    _meow = FindAbility<KittyCharacterMeow>();
    _carry = FindAbility<KittyCharacterCarry>();
    _swapPos = FindAbility<KittyCharacterSwapPos>();
    _swim = FindAbility<ZuriCharacterSwim>();
    _carryCopyCat = FindAbility<ZuriCharacterCarryCopyCat>();
    _speedLaunch = FindAbility<KittyCharacterSpeedlaunch>();
    // The float's object is inactive while the cat is separate; the assemble ability still needs it.
    if (_zuriAbilitySwap && !_zuriAbilitySwap->zuriFloatAbility && abilityNode)
        _zuriAbilitySwap->zuriFloatAbility = abilityNode->GetComponentInChildren<ZuriCharacterFloat>(true);
}

// The cast is unchecked: it relies on _playerState holding the PlayerZuriState that Initialization
// creates. Before that the result is null, so callers test it.
PlayerZuriState* PlayerZuri::ZuriState() const {
    return static_cast<PlayerZuriState*>(_playerState.get());
}

// The stamp holds the moment the cooldown ends, not when it began, since ResetCopyCatPickUpCD
// stores the current time plus the duration. With a stamp of 12.5 this is true at 12.4 and false
// at 12.5.
bool PlayerZuri::InCopyCatPickUpCD() const {
    return engine::Time::time() < copyCatPickUpTimeStamp;
}

// The main toast counts only while it is joined: with a cat of 1 and a toast of 2 the result is 3
// assembled and 1 separate. Toasts in cloneToastList are not added.
float PlayerZuri::Weight() const {
    const PlayerToast* toast = playerToast.Get();
    return IsAssembled && toast ? weight + toast->Weight() : weight;
}

// DisassembleThisFrame is tested as well because IsAssembled is already false right after a throw;
// without it a swap could follow in the same frame.
bool PlayerZuri::SwapConditionMatched() const {
    const PlayerZuriState* state = ZuriState();
    return !IsAssembled && !(state && state->DisassembleThisFrame) &&
           ConditionState.CurrentState != CharacterConditions::Frozen;
}

// With a unique main toast the answer is the original one, even if playerToast now points
// elsewhere. Otherwise it is the current toast, or null when that one is immutable.
PlayerToast* PlayerZuri::SwappableToast() const {
    if (IsMainToastUnique)
        return orgToast.Get();
    PlayerToast* toast = playerToast.Get();
    return toast && !toast->IsImmutable ? toast : nullptr;
}

// --- The modes ---------------------------------------------------------------------------------

void PlayerZuri::InitAssembleState(int stateIndex) {
    // Only index 1 means assembled, and the toast is shown only for index 0. Any other index, such
    // as 2, leaves a separate cat with its toast hidden.
    IsAssembled = stateIndex == 1;
    IsCarrying = false;
    if (PlayerAnimation* look = PlayerAnimation::Of(this))
        look->SetToastOnBack(stateIndex == 1, true);
    if (PlayerToast* toast = playerToast.Get())
        toast->SetVisible(stateIndex == 0);
    if (ZuriAbilitySwap* swap = _zuriAbilitySwap.Get())
        swap->SetAbilityState(IsAssembled, true);
    if (ZuriCharacterLevelBounds* bounds = characterLevelBounds())
        bounds->SetEnabled(!IsAssembled);
    UpdateWalkSpeed();
    UpdateInAirSpeed();
    // SetWallClimb(true) withdraws this permission, so a cat set up again after a climb gets its
    // walking back here.
    if (auto* movement = _horizontalMovement.Get())
        movement->PermitAbility(true);
}

// Tells whether the body overlaps a cloud wall, where both joining and parting are refused.
// Without a KittyController the answer is false, so nothing is refused.
bool PlayerZuri::CheckInCloudWall() {
    KittyController* body = _kittyController.Get();
    if (!body)
        return false;
    int count = 0;
    std::span<engine::phys2d::Collider2D*> hits;
    if (!body->SmallerBoundOverlap(body->transform()->position(),
                                   engine::LayerMask::Of(engine::phys2d::PhysicsLayers::TestBlock), count,
                                   hits, kCloudWallTestScale))
        return false;
    // The layer can hold other blocks too, so the tag decides; one tagged collider is enough.
    for (engine::phys2d::Collider2D* hit : hits)
        if (hit && hit->gameObject()->CompareTag(CLOUD_WALL_TAG))
            return true;
    return false;
}

// Shared by the first catch and by clone catches. A catch on the ground gets the plain sound and a
// light vibration, one in the air the Pro sound and a medium vibration.
void PlayerZuri::PlayCatchFeedback(bool grounded) {
    if (grounded) {
        if (sfx)
            VeskSFXUtil::PlaySFX(this, sfx->zuriAssemble);
        VeskVibration::Light(PlayerType::ZURI);
    } else {
        if (sfx)
            VeskSFXUtil::PlaySFX(this, sfx->zuriAssemblePro);
        VeskVibration::Medium(PlayerType::ZURI);
    }
}

namespace {

// A missing toast or state counts as not grounded, which selects the airborne feedback.
bool ToastGrounded(const PlayerToast* toast) {
    const PlayerToastState* state = toast ? toast->ToastState() : nullptr;
    return state && state->IsCollidingGround;
}

} // namespace

// The entry point for a catch. A separate cat pairs with the toast through Assemble; an assembled
// one keeps its main toast and stacks the new one as a clone.
void PlayerZuri::TryAssemble(PlayerToast* newToast) {
    if (!newToast)
        return;
    if (CheckInCloudWall()) {
        // The refusal is announced together with the current mode, and neither the cat nor the
        // toast has been changed at this point.
        GameUtil::Dispatch(this, GameEvent::PlayerAssembleForbit, IsAssembled);
        return;
    }
    if (!IsAssembled) {
        Assemble(newToast);
        return;
    }
    if (PlayerAnimation* look = PlayerAnimation::Of(this))
        look->SetCloneToastOnBack(true);
    // Clones are added at the end and DisAssembleCloneToast takes from the end, so the last toast
    // caught is the first one thrown.
    cloneToastList.emplace_back(newToast);
    newToast->SetPlayable(false);
    if (PlayerAnimation* look = PlayerAnimation::Of(this))
        look->StretchVisual();
    PlayCatchFeedback(ToastGrounded(playerToast.Get()));
    // When the main toast is unique, only catching the original switches the cloud walls off;
    // another clone leaves them as they are. Otherwise any catch does.
    if (!IsMainToastUnique || newToast == orgToast.Get())
        GameUtil::Dispatch(this, GameEvent::CloudWallOff);
}

// Settles which toast is in control, then pairs with the new one. A soul transfer happens only
// when the paired toast and the new one differ and both answer CanProssess; a new toast that does
// not leaves control where it was, though it still becomes playerToast.
void PlayerZuri::Assemble(PlayerToast* newToast) {
    bool soulTransfer = false;
    if (PlayerToast* paired = playerToast.Get()) {
        if (paired != newToast && paired->CanProssess() && newToast->CanProssess()) {
            // The visual on the cat's back belongs to the presentation, which is not built yet.
            GameUtil::Dispatch(this, GameEvent::ToastSoulTransfer, engine::Ref<PlayerToast>(paired),
                               engine::Ref<PlayerToast>(newToast), engine::Ref<engine::GameObject>());
            soulTransfer = true;
        }
        if (newToast->CanProssess()) {
            // Control is taken away before it is given. When the same toast is caught again both
            // calls hit one object, and the reverse order would leave it without control.
            paired->SetInControl(false);
            paired->UpdateGravityWhenControlChanged();
            newToast->SetInControl(true);
        }
    } else if (newToast->CanProssess()) {
        newToast->SetInControl(true);
    }
    // Set before the call below, which works on playerToast and takes no toast of its own.
    playerToast = newToast;
    Assemble(soulTransfer);
}

// Carries out the change to assembled for the toast in playerToast, and does nothing without one.
// The flag only selects the feedback: a soul transfer has its own sound and skips the
// PlayerAssemblePro event even when the toast was caught in the air.
void PlayerZuri::Assemble(bool soulTransfer) {
    PlayerToast* toast = playerToast.Get();
    if (!toast)
        return;
    toast->SetJellyBlockPassEnabled(false);
    toast->SetPlayable(false);
    PlayerAnimation* look = PlayerAnimation::Of(this);
    if (look)
        look->StretchVisual();
    if (soulTransfer) {
        if (sfx)
            VeskSFXUtil::PlaySFX(this, sfx->zuriAssembleNewToast);
        VeskVibration::Medium(PlayerType::ZURI);
    } else {
        const bool grounded = ToastGrounded(toast);
        PlayCatchFeedback(grounded);
        if (!grounded)
            GameUtil::Dispatch(this, GameEvent::PlayerAssemblePro);
    }
    if (look)
        look->SetToastOnBack(true, toast->CanProssess());
    if (ZuriCharacterLevelBounds* bounds = characterLevelBounds())
        bounds->SetEnabled(false);
    if (ZuriAbilitySwap* swap = _zuriAbilitySwap.Get())
        swap->Assemble(toast->CanProssess());
    if (KittyCharacterSwapPos* swapPos = _swapPos.Get())
        swapPos->CancelSlowMotion();
    // The mode changes before the speed updates, which read it, and before the events below, so
    // that listeners already see an assembled cat.
    IsAssembled = true;
    UpdateWalkSpeed();
    UpdateInAirSpeed();
    GameUtil::Dispatch(this, GameEvent::PlayerAssemble);
    if (!IsMainToastUnique || toast == orgToast.Get())
        GameUtil::Dispatch(this, GameEvent::CloudWallOff);
}

// Throws one toast per call and counts it in GameStats. DisAssembleAll goes straight to the two
// throwing methods, so it passes by both these refusals and the counter.
void PlayerZuri::TryDisAssemble() {
    if (!AllowDisassemble || IsDurezoFollow || CheckInCloudWall())
        return;
    // With two clones stacked, the first two calls throw the clones and the third parts the cat
    // from its main toast.
    if (cloneToastList.empty())
        DisAssembleMainToast();
    else
        DisAssembleCloneToast();
    ++GameStats::DisassembleTimes;
}

// Chooses where a thrown toast appears. If the point above the cat lies in jelly, the toast starts
// at the cat and either enters the jelly, when the cat is inside too, or is thrown. Otherwise it
// starts at that point when it is free, or at the cat when something overlaps there, and is
// thrown. Both probes are made before the toast is turned playable and moved.
void PlayerZuri::PlaceThrownToast(PlayerToast& toast, Vector2 up, Vector2 top) {
    const Vector3 catPos =
        _kittyController ? _kittyController->transform()->position() : transform()->position();
    const Vector3 topPos(top.x, top.y, catPos.z);
    if (toast.CheckInJelly(topPos)) {
        const bool catInJelly = toast.CheckInJelly(catPos);
        toast.SetPlayable(true);
        toast.SetLevelBounds(characterLevelBounds() ? characterLevelBounds()->LevelBoundsRoom() : nullptr);
        toast.ShowUpPos(catPos);
        if (catInJelly)
            toast.EnterJelly();
        else
            toast.ThrowOut(up);
    } else {
        const bool overlaps = toast.TestOverlaping(topPos);
        toast.SetPlayable(true);
        toast.SetLevelBounds(characterLevelBounds() ? characterLevelBounds()->LevelBoundsRoom() : nullptr);
        toast.ShowUpPos(overlaps ? catPos : Vector3(top.x, top.y, 0));
        toast.ThrowOut(up);
    }
    toast.ResetPickUpCD();
    toast.ResetEnterToasterCD();
}

// Parts the cat from playerToast. When the toast or the state is missing the placing is skipped,
// but the mode, speeds and bounds still change, so the cat ends up separate either way.
void PlayerZuri::DisAssembleMainToast() {
    PlayerZuriState* state = ZuriState();
    if (PlayerToast* toast = playerToast.Get(); toast && state) {
        if (_kittyController)
            _kittyController->SetRaysParameters();
        PlaceThrownToast(*toast, state->GetCharacterUp(), state->GetBoundsTop());
        // The toast leaves facing the same way as the cat.
        if (toast->IsFacingRight != IsFacingRight)
            toast->InstantFlip();
    }
    // The push that answers the throw is left out during a wall climb.
    if (state && !state->IsWallClimbing && _kittyController)
        _kittyController->AddVerticalForce(pushForceOnDisassemble);
    if (state) {
        state->ResetGravityMultiplier();
        state->DisassembleThisFrame = true;
    }
    PlayerAnimation* look = PlayerAnimation::Of(this);
    if (look) {
        look->SkipRotation();
        look->PlayJump();
    }
    if (sfx)
        VeskSFXUtil::Play(this, sfx->zuriDisassemble);
    VeskVibration::Light(PlayerType::ZURI);
    if (look)
        look->SetToastOnBack(false, true);
    if (ZuriCharacterLevelBounds* bounds = characterLevelBounds())
        bounds->SetEnabled(true);
    if (ZuriAbilitySwap* swap = _zuriAbilitySwap.Get())
        swap->DisAssemble();
    // Only the flag is cleared; playerToast keeps its value, so the next Assemble finds this toast
    // still paired and can move control from it to another.
    IsAssembled = false;
    UpdateWalkSpeed();
    UpdateInAirSpeed();
    // The flag tells listeners which kind of throw it was: true for the main toast, false for a
    // clone.
    GameUtil::Dispatch(this, GameEvent::PlayerDisassemble, true);
    if (!IsMainToastUnique || playerToast.Get() == orgToast.Get())
        GameUtil::Dispatch(this, GameEvent::CloudWallOn);
}

// Throws the newest clone while the cat stays assembled, so speeds, level bounds and the swap
// ability are left alone and the cat gets no push.
void PlayerZuri::DisAssembleCloneToast() {
    PlayerZuriState* state = ZuriState();
    if (!cloneToastList.empty() && state) {
        if (_kittyController)
            _kittyController->SetRaysParameters();
        PlayerToast* clone = cloneToastList.back().Get();
        // Removed whether or not it still resolves: an entry whose toast is gone is dropped
        // without a throw.
        cloneToastList.pop_back();
        if (clone) {
            PlaceThrownToast(*clone, state->GetCharacterUp(), state->GetBoundsTop());
            state->DisassembleThisFrame = true;
            // The original toast may itself be riding as a clone. With a unique main toast its
            // departure turns the cloud walls back on; other clones do not touch them.
            if (IsMainToastUnique && clone == orgToast.Get())
                GameUtil::Dispatch(this, GameEvent::CloudWallOn);
        }
    }
    // The clone visual stays until the last clone has left.
    if (cloneToastList.empty())
        if (PlayerAnimation* look = PlayerAnimation::Of(this))
            look->SetCloneToastOnBack(false);
    if (sfx)
        VeskSFXUtil::Play(this, sfx->zuriDisassemble);
    VeskVibration::Light(PlayerType::ZURI);
    GameUtil::Dispatch(this, GameEvent::PlayerDisassemble, false);
}

// Empties the clone list before parting from the main toast, the same order as single throws, and
// then releases a following copycat.
void PlayerZuri::DisAssembleAll() {
    while (!cloneToastList.empty())
        DisAssembleCloneToast();
    if (IsAssembled)
        DisAssembleMainToast();
    if (IsDurezoFollow)
        if (ZuriCharacterCarryCopyCat* carry = _carryCopyCat.Get())
            carry->DisassembleCopyCat();
}

// --- Speeds ------------------------------------------------------------------------------------

void PlayerZuri::UpdateWalkSpeed() {
    if (auto* movement = _horizontalMovement.Get()) {
        // Reads IsAssembled, so call this after the mode has changed.
        movement->WalkSpeed = IsAssembled ? zuriWalkSpeed : kittyWalkSpeed;
        movement->ResetHorizontalSpeed();
    }
}

void PlayerZuri::UpdateInAirSpeed() {
    if (engine::platformer::BodyController* body = controller())
        body->Parameters.SpeedAccelerationInAir =
            IsAssembled ? zuriSpeedAccelerationInAir : kittySpeedAccelerationInAir;
}

void PlayerZuri::UpdateMaxVelocity() {
    // The limit follows the movement state and not the mode, so it needs refreshing when a dash
    // begins or ends.
    if (engine::platformer::BodyController* body = controller())
        body->Parameters.MaxVelocity =
            MovementState.CurrentState == MovementStates::Dashing ? dashingMaxVelocity : normalMaxVelocity;
}

// Climbing switches gravity and horizontal walking off together, and leaving the wall restores
// both. The visual returns to an unrotated idle in either direction.
void PlayerZuri::SetWallClimb(bool state) {
    if (PlayerAnimation* look = PlayerAnimation::Of(this)) {
        look->SkipRotation();
        look->PlayIdle();
    }
    ZuriBodyController* body = zuriController();
    // Done only on the way in, so that a platform the cat was riding no longer carries it along
    // the wall.
    if (state && body)
        body->ForceDetachFromMovingPlatform();
    if (body)
        body->GravityActive(!state);
    if (auto* movement = _horizontalMovement.Get())
        movement->PermitAbility(!state);
}

// --- Life --------------------------------------------------------------------------------------

void PlayerZuri::Disable() {
    ZuriCharacter::Disable();
    if (PlayerAnimation* look = PlayerAnimation::Of(this)) {
        look->SetAnimatorEnable(true);
        look->ResetKittyVisual();
        look->CancelDeath();
        look->SetCloneToastOnBack(false);
        look->SetExtraKitty(false);
    }
    if (PlayerZuriState* state = ZuriState())
        state->wallClimbDirection = Direction::DOWN;
    // The references are dropped without throwing the clones: none of them is placed or made
    // playable here.
    cloneToastList.clear();
}

// Passes the zone on to what the cat bears. A separate toast or a carried object already put down
// is not touched, while the float's switch cooldown starts in every case.
void PlayerZuri::SetGravityZone(engine::platformer::GravityZone* zone) {
    if (PlayerToast* toast = playerToast.Get(); IsAssembled && toast)
        toast->SetGravityZone(zone);
    if (KittyCharacterCarry* carry = _carry.Get(); IsCarrying && carry)
        carry->SetGravityZone(zone);
    if (ZuriCharacterFloat* floatJump = _zuriFloat.Get())
        floatJump->TriggerGravitySwitchCD();
}

void PlayerZuri::ExitGravityZone(engine::platformer::GravityZone* zone) {
    if (PlayerToast* toast = playerToast.Get(); IsAssembled && toast)
        toast->ExitGravityZone(zone);
    if (KittyCharacterCarry* carry = _carry.Get(); IsCarrying && carry)
        carry->ExitGravityZone(zone);
    if (ZuriCharacterFloat* floatJump = _zuriFloat.Get())
        floatJump->TriggerGravitySwitchCD();
}

void PlayerZuri::Respawn() {
    ZuriCharacter::Respawn();
    if (PlayerAnimation* look = PlayerAnimation::Of(this)) {
        // A cat that fell off the screen in its death comes back at rest.
        look->CancelDeath();
        look->ResetKittyVisual();
        look->SetAnimatorEnable(true);
        look->SetCloneToastOnBack(false);
    }
    if (KittyCharacterFreeMove* freeMove = FindAbility<KittyCharacterFreeMove>())
        freeMove->DisableFreeMove();
    if (KittyCharacterEnterTube* tube = _enterTube.Get())
        tube->ResetSpeedyMod();
    // Swapping stays withdrawn after a respawn until OnSwapAreaEnter permits it again.
    if (KittyCharacterSwapPos* swapPos = _swapPos.Get())
        swapPos->PermitAbility(false);
    if (engine::platformer::BodyController* body = controller())
        body->CollisionsOn();
}

// A cat already Dead returns at once, so the death animation and sound do not start twice. The
// state's slow-fall and freeze tokens are cancelled before the freeze that belongs to the death.
void PlayerZuri::Kill() {
    if (ConditionState.CurrentState == CharacterConditions::Dead)
        return;
    if (PlayerZuriState* state = ZuriState()) {
        state->CancelSlowFallToken();
        state->CancelFreezeToken();
    }
    Freeze();
    if (PlayerAnimation* look = PlayerAnimation::Of(this)) {
        look->SetFrontRender(true);
        look->PlayDeath();
    }
    if (sfx)
        VeskSFXUtil::Play(this, sfx->die);
    ZuriCharacter::Kill();
}

void PlayerZuri::ResetCopyCatPickUpCD() {
    copyCatPickUpTimeStamp = engine::Time::time() + kCopyCatPickUpCD;
}

// Ends the tube loops. The vibration is stopped with the same object and player type that
// OnEnterTube started it with.
void PlayerZuri::ResetSFX() {
    if (sfx)
        VeskSFXUtil::Play(this, sfx->kittyLoopTubeEnd);
    VeskVibration::StopLoop(gameObject(), PlayerType::Duvev);
}

void PlayerZuri::CarryPickUp(CarriableObject* carriable) {
    // One object at a time: a second pick-up is ignored until DetatchPickUp clears the flag.
    if (IsCarrying || !carriable)
        return;
    IsCarrying = true;
    if (KittyCharacterCarry* carry = _carry.Get())
        carry->AttachPickUp(carriable);
    if (PlayerAnimation* look = PlayerAnimation::Of(this))
        look->StretchVisual();
}

void PlayerZuri::DetatchPickUp() {
    // The guard lets callers such as OnEnterTube call this without knowing whether anything is
    // carried.
    if (!IsCarrying)
        return;
    IsCarrying = false;
    if (KittyCharacterCarry* carry = _carry.Get())
        carry->DetatchPickUp();
}

// Strips the cat of toasts and cargo, then freezes, hides and parks it for the ride.
void PlayerZuri::OnEnterTube() {
    // Must come before the move below: PlaceThrownToast works from the cat's position, and after
    // the move the toasts would appear at the parking spot.
    if (IsAssembled)
        DisAssembleAll();
    DetatchPickUp();
    CancelSwapSlowMotion();
    Freeze();
    if (PlayerAnimation* look = PlayerAnimation::Of(this)) {
        look->CancelPreEnterTubeSquash();
        if (engine::Transform* visual = look->visualTF.Get())
            visual->gameObject()->SetActive(false);
    }
    // Parks the body far out of the level; with its visual inactive, the cat seems to be inside
    // the tube.
    if (_kittyController)
        _kittyController->transform()->SetPosition(Vector3(9999, 9999, 0));
    if (sfx) {
        VeskSFXUtil::Play(this, sfx->kittyEnterTube);
        VeskSFXUtil::Play(this, sfx->kittyLoopTubeStart);
    }
    VeskVibration::Light(PlayerType::Duvev);
    VeskVibration::SimpleLoop(gameObject(), PlayerType::Duvev);
    // Sent last, when the cat is already frozen, hidden and parked.
    GameUtil::Dispatch(this, GameEvent::EnterTubeEntrance);
}

void PlayerZuri::EnterJelly() {
    if (ZuriBodyController* body = zuriController()) {
        body->GravityActive(false);
        body->SetJellyBlockPassEnabled(true);
    }
    if (ZuriCharacterSwim* swim = _swim.Get())
        swim->EnterSwim();
}

// The force is the launch direction scaled by the tube ability's value: direction (0, 1) with a
// force of 20 gives (0, 20). Without that ability the force is skipped and the launch still
// begins.
void PlayerZuri::EnterSpeedLaunch(Vector3 launchDirection) {
    if (KittyCharacterEnterTube* tube = _enterTube.Get(); tube && controller())
        controller()->SetForce(Vector2(launchDirection.x, launchDirection.y) * tube->exitTubeSpeedyForce);
    if (KittyCharacterSpeedlaunch* launch = _speedLaunch.Get())
        launch->EnterSpeedLaunch(launchDirection);
}

KittyCharacterSpeedlaunch* PlayerZuri::speedLaunch() const {
    return _speedLaunch.Get();
}

void PlayerZuri::CancelSwapSlowMotion() {
    if (KittyCharacterSwapPos* swapPos = _swapPos.Get())
        swapPos->CancelSlowMotion();
}

// --- Listeners ---------------------------------------------------------------------------------

void PlayerZuri::OnEnable() {
    ZuriCharacter::OnEnable();
    SetListening(true);
}

void PlayerZuri::OnDisable() {
    // Undoes OnEnable in reverse: listeners go first and the base class last.
    SetListening(false);
    VeskSFXUtil::StopAllSFX(this);
    ZuriCharacter::OnDisable();
}

// The guard makes repeated calls harmless, so no handler is registered twice or removed without
// having been added.
void PlayerZuri::SetListening(bool on) {
    if (on == _listening)
        return;
    _listening = on;
    // Worked out again on removal, so it matches what was added only as long as IsPlayer gives the
    // same answer both times.
    const size_t count = IsPlayer() ? std::size(kListeners) : kEveryCatListeners;
    for (size_t i = 0; i < count; ++i) {
        if (on)
            GameUtil::AddListener(this, kListeners[i].event, kListeners[i].handler);
        else
            GameUtil::RemoveListener(this, kListeners[i].event, kListeners[i].handler);
    }
}

void PlayerZuri::OnKittySpeedUpStart() {
    if (KittyCharacterEnterTube* tube = _enterTube.Get())
        tube->SpeedingUp();
}

void PlayerZuri::OnKittySpeedUpEnd() {
    if (KittyCharacterEnterTube* tube = _enterTube.Get())
        tube->ResetSpeedyMod();
}

void PlayerZuri::OnToastEnterSlot() {
    CancelSwapSlowMotion();
}

// Also answers KillPlayer, so slow motion ends at a death as well as at a reset.
void PlayerZuri::OnResetPlayer() {
    CancelSwapSlowMotion();
}

// Changes the pairing alone: orgToast, control and the mode stay as they were. An empty reference
// is refused, since it would leave the cat unpaired.
void PlayerZuri::OnZuriAssignNewToast(engine::Ref<PlayerToast> newToast) {
    if (!newToast) {
        engine::Log::Warning("ZuriAssignNewToast without a toast: ignored");
        return;
    }
    playerToast = newToast;
}

void PlayerZuri::OnSwapAreaEnter() {
    if (KittyCharacterSwapPos* swapPos = _swapPos.Get()) {
        swapPos->PermitAbility(true);
        swapPos->InForbitArea = false;
    }
}

// Unlike Respawn, this leaves the permission in place and only marks the area as forbidden;
// OnSwapAreaEnter clears the mark.
void PlayerZuri::OnSwapAreaExit() {
    if (KittyCharacterSwapPos* swapPos = _swapPos.Get()) {
        swapPos->InForbitArea = true;
        swapPos->CancelSlowMotion();
    }
}

void PlayerZuri::OnExitTubeEntrance(engine::Ref<KittyEntrance> entrance) {
    KittyEntrance* mouth = entrance.Get();
    if (!mouth) {
        engine::Log::Warning("ExitTubeEntrance without a tube mouth: ignored");
        return;
    }
    KittyCharacterEnterTube* tube = _enterTube.Get();
    if (!tube)
        return;
    // The cat comes out one direction vector beyond the mouth and keeps its own depth: a mouth at
    // (10, 5) with vector (0, 1) gives (10, 6).
    const Vector3 at = mouth->transform()->position() + mouth->exitDirectionVector();
    tube->ExitTube(Vector3(at.x, at.y, transform()->position().z), mouth->exitDirection());
}

// Silences the loops while the cat is in the connector; OnEnterTubeFromConnector starts them
// again. The shake is kept for a cat in speedy mode.
void PlayerZuri::OnEnterTubeConnector() {
    KittyCharacterEnterTube* tube = _enterTube.Get();
    if (!tube)
        return;
    if (sfx)
        VeskSFXUtil::Play(this, sfx->kittyLoopTubeEnd);
    VeskVibration::UnregisterLoop(gameObject(), PlayerType::Duvev);
    if (tube->IsKittyInSpeedyMode)
        ScreenShake::LightShake();
}

// Repeats the sounds and vibration of OnEnterTube without its stripping and parking, which belong
// to the first entrance.
void PlayerZuri::OnEnterTubeFromConnector() {
    if (sfx) {
        VeskSFXUtil::Play(this, sfx->kittyEnterTube);
        VeskSFXUtil::Play(this, sfx->kittyLoopTubeStart);
    }
    VeskVibration::Light(PlayerType::Duvev);
    VeskVibration::SimpleLoop(gameObject(), PlayerType::Duvev);
    CancelSwapSlowMotion();
}

void PlayerZuri::OnTubeExitSwapBufferCheck() {
    if (KittyCharacterSwapPos* swapPos = _swapPos.Get())
        swapPos->CheckSwapBuffer();
}

void PlayerZuri::OnKittyEmoji(int emojiIndex) {
    // The index comes from outside the cat: only the seven emoji that have a meow exist.
    if (!sfx || emojiIndex < 1 || emojiIndex > static_cast<int>(sfx->kittyEmojiToMeowList.size())) {
        engine::Log::Warning("KittyEmoji {} has no emoji: ignored", emojiIndex);
        return;
    }
    PopEmoji::CharacterFollowShow(transform(), emojiIndex, 0.8f);
    // Emoji count from 1 and the list from 0, so emoji 1 plays element 0. Index 0, or one past the
    // list's size, has been refused above.
    VeskSFXUtil::PlaySFX(this, sfx->kittyEmojiToMeowList[static_cast<size_t>(emojiIndex - 1)]);
}

void PlayerZuri::UpdateAnimators() {
    // A frozen cat keeps the animation it has; nothing below may replace it.
    if (ConditionState.CurrentState == CharacterConditions::Frozen)
        return;
    ZuriCharacter::UpdateAnimators();
    PlayerAnimation* look = animation_.Get();
    if (!look) {
        // Found once: the presentation sits on the model node below the cat.
        look = PlayerAnimation::Of(this);
        animation_ = look;
        if (!look)
            return;
    }
    const PlayerZuriState* state = ZuriState();
    switch (MovementState.CurrentState) {
    case MovementStates::SwimmingIdle:
        look->PlaySwim();
        break;
    case MovementStates::Walking:
        // A wall climb counts as Walking here and borrows the swim animation.
        if (state && state->IsWallClimbing)
            look->PlaySwim();
        else
            look->PlayRun();
        break;
    default:
        // While the cat floats or jumps, idle is held back so that it does not replace the
        // animation already playing.
        if (!state || (!state->IsFloating && !state->IsJumping))
            look->PlayIdle();
        break;
    }
    // Landing is handled after the switch, so in that frame it overrides whatever the movement
    // state chose.
    if (engine::platformer::BodyController* body = controller(); body && body->State.JustGotGrounded) {
        // Asked before SkipRotation, so that skipping the rotation cannot affect the answer.
        const bool dizzy = look->CheckDizzy();
        look->SkipRotation();
        if (dizzy)
            look->PlayDizzy();
        else
            look->PlayIdle();
    }
}

// Like the accessors below, this returns what CacheAbilities found, which is null for a cat
// without the ability, so callers must test it.
ZuriCharacterFloat* PlayerZuri::zuriFloat() const {
    return _zuriFloat.Get();
}

ZuriAbilitySwap* PlayerZuri::zuriAbilitySwap() const {
    return _zuriAbilitySwap.Get();
}

KittyCharacterEnterTube* PlayerZuri::enterTube() const {
    return _enterTube.Get();
}

KittyCharacterMeow* PlayerZuri::meow() const {
    return _meow.Get();
}

KittyCharacterCarry* PlayerZuri::carry() const {
    return _carry.Get();
}

KittyCharacterSwapPos* PlayerZuri::swapPos() const {
    return _swapPos.Get();
}

ZuriCharacterSwim* PlayerZuri::swim() const {
    return _swim.Get();
}

ZuriCharacterCarryCopyCat* PlayerZuri::carryCopyCat() const {
    return _carryCopyCat.Get();
}
