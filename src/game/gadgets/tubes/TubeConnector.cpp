/*
 * Runs the cat's stay in a connector from arrival to departure. EnterFromTube and
 * EnterFromEntrance lead to OpenGate, unless input already held on arrival from a tube sends the
 * cat straight on. While isOpened_ is set, Update polls the input through ChooseWay, and a valid
 * choice ends in Exit, which shuts the gate and calls PostExitTubeConnector. The delayed steps
 * share exitTween, so Reset can cancel whichever is waiting. Trigger changes go through
 * ApplyTriggerMotion, which parks them in waitingMotion_ while exitPending_ is set.
 */
#include "game/gadgets/tubes/TubeConnector.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/gadgets/tubes/TubeEntrance.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <cmath>

namespace {

VeInputManager* Input() {
    return VeInputManager::GetInstance();
}

// The move input's four-way direction: the larger component wins, ties go to up or down.
Direction FourWay(engine::Vector2 move) {
    // For example (-0.8, 0.3) gives LEFT and (0.5, 0.5) gives UP. A zero vector also gives UP, so
    // callers check for input first.
    if (std::fabs(move.x) > std::fabs(move.y))
        return move.x > 0 ? Direction::RIGHT : Direction::LEFT;
    return move.y >= 0 ? Direction::UP : Direction::DOWN;
}

} // namespace

const std::array<bool, 4>& TubeConnector::MouthsOfStyle(int style) {
    // The range is checked before the cast, because a negative style would turn into a huge index.
    if (style < 0 || style >= kStyleCount)
        return VisualStatesArray[0];
    return VisualStatesArray[static_cast<std::size_t>(style)];
}

bool TubeConnector::IsStatic() const {
    const TubeConnectorAnimation* look = mainAnimation.Get();
    if (!look)
        return true;
    // On a moving parent the connector's own tweens say nothing about its motion, so the answer
    // comes from the pose comparison. Update makes that comparison after ChooseWay, so ChooseWay
    // sees the result of an earlier frame.
    if (checkParentPoseChanged)
        return !look->poseChangedThisFrame();
    return look->IsStatic();
}

Direction TubeConnector::GetPosMotionDirection() const {
    const engine::Vector3 along = toggleOffset.normalized();
    // isTriggerOn flips before the slide starts, so the sign fits the slide under way. With the
    // default offset (0, 10, 0) the vector is (0, 1, 0) on the way out and (0, -1, 0) on the way
    // back.
    return DirectionExtention::GetDirection(isTriggerOn ? along : -along);
}

bool TubeConnector::GetCanEnterFromDirection(engine::Vector3 enterVector) const {
    const TubeConnectorAnimation* look = mainAnimation.Get();
    // This asks the animation directly, not the virtual IsStatic(), so motion of a parent gadget
    // does not count here.
    const bool still = !look || look->IsStatic();
    if (tweenType == Type::Rotation)
        return still;
    if (still)
        return true;
    // Sliding along a mouth's axis keeps that mouth enterable.
    const Direction motion = GetPosMotionDirection();
    // Both signs are compared, so a connector sliding up can be entered upwards or downwards but
    // not from the side.
    const engine::Vector3 enter = enterVector.normalized();
    return motion == DirectionExtention::GetDirection(enter) ||
           motion == DirectionExtention::GetDirection(-enter);
}

void TubeConnector::Awake() {
    // The start pose has to be recorded before any trigger motion, since slides and Reset measure
    // from it.
    if (TubeConnectorAnimation* look = mainAnimation.Get())
        look->UpdateStartPose();
}

void TubeConnector::OnDestroy() {
    // Ends the idle loop if the connector goes away with the cat still inside.
    SetIdleSFX(false);
    TriggerTarget::OnDestroy();
}

bool TubeConnector::IsFast() const {
    return isSpeedy || KittyCharacterEnterTube::KittySpeedyModifier > 1;
}

void TubeConnector::OpenGate() {
    const bool fast = IsFast();
    if (TubeConnectorAnimation* look = mainAnimation.Get())
        look->PlayGateOpen(fast);
    // Set before the event goes out, so a listener that asks IsOpened() already gets true.
    isOpened_ = true;
    GameUtil::Dispatch(this, GameEvent::EnterTubeConnector);
    SetIdleSFX(true);
    engine::audio::SoundEngine::Get().SetRTPCValue(speedRTPC, fast ? speedRTPCMax : speedRTPCMin,
                                                   gameObject());
}

void TubeConnector::EnterFromEntrance() {
    // Makes ChooseWay wait until the input that walked the cat in is let go; otherwise the same
    // held key could choose a way at once.
    enterFromConnectorEntrance = true;
    DispatchInput();
    OpenGate();
}

void TubeConnector::EnterFromTube(Direction /*enterDirection*/) {
    // Two outcomes: if the held direction has an enterable mouth with a tube behind it and the
    // connector is still, the cat passes on after kPassSeconds. In all other cases it stops here,
    // and the gate opens after kArrivalSeconds.
    VeInputManager* input = Input();
    if (input && input->HaveAxisRawInput() && IsStatic()) {
        const Direction held = FourWay(input->PrimaryMovement);
        if (GetHaveDirection(held))
            if (TubeEntrance* next = FindExit(held)) {
                // Straight through: the gate stays shut and no ways are shown.
                GameUtil::Dispatch(this, GameEvent::EnterTubeConnector);
                if (TubeConnectorAnimation* look = mainAnimation.Get())
                    look->BlinkScale();
                // Refs are captured and looked up again when the call runs, because either object
                // may be gone after the delay.
                engine::Ref<TubeConnector> self(this);
                engine::Ref<TubeEntrance> mouth(next);
                TweenExt::setTweenId(
                    engine::TweenEngine::Get().DelayedCall(gameObject(), kPassSeconds,
                                                           [self, mouth] {
                                                               TubeConnector* connector = self.Get();
                                                               if (TubeEntrance* live = mouth.Get())
                                                                   live->Enter();
                                                               // The hook is called directly, since this path never
                                                               // opened the gate and Exit() would return before
                                                               // reaching it.
                                                               if (connector)
                                                                   connector->PostExitTubeConnector();
                                                           }),
                    exitTween);
                return;
            }
    }
    engine::Ref<TubeConnector> self(this);
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), kArrivalSeconds,
                                                                [self] {
                                                                    TubeConnector* connector = self.Get();
                                                                    if (!connector)
                                                                        return;
                                                                    if (auto* look =
                                                                            connector->mainAnimation.Get())
                                                                        look->BlinkScale();
                                                                    // The order matches EnterFromEntrance: the ways are
                                                                    // sent out first, then the gate opens.
                                                                    connector->DispatchInput();
                                                                    connector->OpenGate();
                                                                }),
                         exitTween);
}

DirectionMask TubeConnector::OpenWays() const {
    DirectionMask mask = DirectionMask::None;
    for (const auto& ref : entrances) {
        const ConnectorEntrance* mouth = ref.Get();
        if (!mouth || !mouth->CanEnter())
            continue;
        const Direction way = mouth->exitDirection();
        // A tube beyond the mouth settles the matter, so the obstacle test runs just for mouths
        // that lead to open space.
        if (FindExit(way) || !mouth->TestForObstacle())
            mask = DirectionExtention::Add(mask, way);
    }
    return mask;
}

void TubeConnector::DispatchInput() {
    GameUtil::Dispatch(this, GameEvent::ShowInputDirections, transform()->position(), OpenWays());
}

// Mouths that cannot be entered do not count, so a direction can be refused even though a mouth
// faces it.
bool TubeConnector::GetHaveDirection(Direction dir) const {
    for (const auto& ref : entrances)
        if (const ConnectorEntrance* mouth = ref.Get();
            mouth && mouth->CanEnter() && mouth->exitDirection() == dir)
            return true;
    return false;
}

TubeEntrance* TubeConnector::FindExit(Direction dir) const {
    const engine::phys2d::BoxCollider2D* box = testCollider.Get();
    const engine::Vector2 size = box ? box->size() : engine::Vector2(5, 5);
    const engine::Vector3 at = transform()->position();
    // Room for 16 colliders. The box is centred on the connector and stays unrotated, so a turned
    // connector searches the same area.
    std::array<engine::phys2d::Collider2D*, 16> hits{};
    const int count = engine::phys2d::Physics2D::OverlapBox(
        {at.x, at.y}, size, 0, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Tube), hits);
    for (int i = 0; i < count; ++i)
        if (auto* mouth = hits[static_cast<std::size_t>(i)]->gameObject()->GetComponent<TubeEntrance>();
            mouth && mouth->CanEnter() && mouth->enterDirection() == dir)
            return mouth;
    return nullptr;
}

bool TubeConnector::TestForObstacle(Direction dir) const {
    for (const auto& ref : entrances)
        if (const ConnectorEntrance* mouth = ref.Get();
            mouth && mouth->CanEnter() && mouth->exitDirection() == dir)
            return static_cast<bool>(mouth->TestForObstacle());
    // With no enterable mouth that way, the direction counts as blocked.
    return true;
}

// Unlike GetHaveDirection this does not ask CanEnter(), so it also finds a mouth that has stopped
// being enterable since the way was chosen.
ConnectorEntrance* TubeConnector::GetConnectorEntrance(Direction dir) const {
    for (const auto& ref : entrances)
        if (ConnectorEntrance* mouth = ref.Get(); mouth && mouth->exitDirection() == dir)
            return mouth;
    return nullptr;
}

void TubeConnector::Exit() {
    // Makes a second call harmless: the closing clip, the sound stop and the hook run once per
    // opening.
    if (!isOpened_)
        return;
    isOpened_ = false;
    if (TubeConnectorAnimation* look = mainAnimation.Get())
        look->PlayGateClose();
    SetIdleSFX(false);
    PostExitTubeConnector();
}

void TubeConnector::ExitTubeConnectorEntrance(Direction dir) {
    // The gate shuts and the exit hook runs now, while the events that let the cat out follow
    // kPassSeconds later. exitPending_ covers that gap.
    Exit();
    exitPending_ = true;
    engine::Ref<TubeConnector> self(this);
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(
                             gameObject(), kPassSeconds,
                             [self, dir] {
                                 TubeConnector* connector = self.Get();
                                 if (!connector)
                                     return;
                                 // Cleared before the parked motion is applied below; otherwise
                                 // ApplyTriggerMotion would just park it again.
                                 connector->exitPending_ = false;
                                 if (ConnectorEntrance* mouth = connector->GetConnectorEntrance(dir))
                                     GameUtil::Dispatch(connector, GameEvent::ExitTubeEntrance,
                                                        static_cast<KittyEntrance*>(mouth), dir);
                                 GameUtil::Dispatch(connector, GameEvent::ChooseInputDirections, dir);
                                 // The cat is out: a motion asked for meanwhile runs now.
                                 if (const std::optional<bool> waiting = connector->waitingMotion_) {
                                     connector->waitingMotion_.reset();
                                     connector->ApplyTriggerMotion(*waiting);
                                 }
                             }),
                         exitTween);
}

void TubeConnector::Update() {
    if (!isOpened_)
        return;
    ChooseWay();
    TubeConnectorAnimation* look = mainAnimation.Get();
    // isOpened_ is tested again because ChooseWay may have shut the gate, and the ways must not be
    // shown again after that.
    if (!isOpened_ || !checkParentPoseChanged || !look)
        return;
    look->CheckPoseChanged();
    // The ways disappear in the first frame of motion and return, newly worked out, in the first
    // frame of rest; frames in between send nothing.
    if (look->IsEnterPoseChangedThisFrame())
        GameUtil::Dispatch(this, GameEvent::HideInputDirections);
    else if (look->IsExitPoseChangedThisFrame())
        DispatchInput();
    look->SaveLastPose();
}

void TubeConnector::ChooseWay() {
    VeInputManager* input = Input();
    const bool active = input && input->HaveAxisRawInput();
    if (enterFromConnectorEntrance) {
        const int64_t frame = engine::Time::frameCount();
        // Each frame with input pushes the limit one frame ahead. Held at frame 100, the limit is
        // 101; released at 101, the flag clears, and input can choose a way from frame 102.
        if (active)
            rawAxisInputCD = frame + enterFromConnectorCDFrame;
        if (frame >= rawAxisInputCD)
            enterFromConnectorEntrance = false;
        return;
    }
    if (!active || !IsStatic())
        return;
    const engine::Vector2 move = input->PrimaryMovement;
    // Asks for a full push: (1, 0) passes, while (0.6, 0.6) has a squared length of 0.72 and is
    // ignored.
    if (move.sqrMagnitude() < 1)
        return;
    const Direction d = FourWay(move);
    if (!GetHaveDirection(d)) {
        ShakeBody();
    } else if (TubeEntrance* next = FindExit(d)) {
        // A tube is tried before the obstacle test, in the same order as OpenWays, so the ways
        // shown and the ways accepted agree.
        next->Enter();
        GameUtil::Dispatch(this, GameEvent::EnterTubeFromConnector);
        GameUtil::Dispatch(this, GameEvent::ChooseInputDirections, d);
        Exit();
    } else if (TestForObstacle(d)) {
        ShakeBody();
    } else {
        ExitTubeConnectorEntrance(d);
    }
}

void TubeConnector::UpdateStyle() {
    if (style < 0 || style >= kStyleCount)
        engine::Log::Warning("Tube connector {}: style {} is not one of 0 to {}; style 0 is shown",
                             GetUnit() ? GetUnit()->unit()->uid() : 0, style, kStyleCount - 1);
    const std::array<bool, 4>& shown = MouthsOfStyle(style);
    // The loop stops at the shorter list, so mouths past the fourth keep their state. Style 2, for
    // example, shows mouths 0 and 3 and hides 1 and 2.
    for (std::size_t i = 0; i < entrances.size() && i < shown.size(); ++i)
        if (ConnectorEntrance* mouth = entrances[i].Get())
            mouth->SetActive(shown[i]);
}

void TubeConnector::Activate() {
    ApplyTriggerMotion(true);
}

void TubeConnector::DeActivate() {
    ApplyTriggerMotion(false);
}

void TubeConnector::ApplyTriggerMotion(bool on) {
    if (exitPending_) {
        // Turning or sliding now could leave no mouth facing the chosen way out.
        waitingMotion_ = on;
        return;
    }
    if (tweenType == Type::Position)
        PositionActivate(on);
    else
        RotationActivate(on);
}

void TubeConnector::RotationActivate(bool on) {
    TubeConnectorAnimation* look = mainAnimation.Get();
    // Turns are relative, so a repeated request for the same state would add another quarter.
    if (!look || isTriggerOn == on)
        return;
    isTriggerOn = on;
    // Switching off reverses switching on: with clockWise set, on gives -0.25 and off gives +0.25;
    // with it unset, on gives +0.25 and off gives -0.25.
    const float quarter = (on == clockWise) ? -0.25f : 0.25f;
    HookPose(look->TweenRotate(quarter));
}

void TubeConnector::PositionActivate(bool on) {
    TubeConnectorAnimation* look = mainAnimation.Get();
    if (!look || isTriggerOn == on)
        return;
    isTriggerOn = on;
    // The target is measured from the start pose, not the current one, so a slide reversed midway
    // still ends in the right place.
    HookPose(look->TweenByOffset(on ? toggleOffset : engine::Vector3::zero()));
}

void TubeConnector::HookPose(engine::Tween& tween) {
    // In this mode Update hides and shows the ways from the pose check, and these callbacks would
    // send the events a second time.
    if (checkParentPoseChanged)
        return;
    engine::Ref<TubeConnector> self(this);
    // isOpened_ is read when the callback runs, since the cat may arrive or leave during the
    // motion.
    tween.SetOnStart([self] {
        if (TubeConnector* connector = self.Get(); connector && connector->isOpened_)
            GameUtil::Dispatch(connector, GameEvent::HideInputDirections);
    });
    tween.SetOnComplete([self] {
        if (TubeConnector* connector = self.Get(); connector && connector->isOpened_)
            connector->DispatchInput();
    });
}

void TubeConnector::Reset() {
    if (TubeConnectorAnimation* look = mainAnimation.Get())
        look->Reset();
    // Without this, a delayed step from before the reset could still send the cat into a tube or
    // open the gate.
    exitTween.Cancel();
    exitPending_ = false;
    waitingMotion_.reset();
    // Cleared directly instead of through Exit(), so a reset does not trigger
    // PostExitTubeConnector.
    isOpened_ = false;
    isTriggerOn = false;
    SetIdleSFX(false);
    TriggerTarget::Reset();
}

void TubeConnector::ShakeBody() {
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
}

void TubeConnector::SetIdleSFX(bool play) {
    // playingSFX pairs the two events: Exit, Reset and OnDestroy may each ask for silence, but one
    // stop is sent per start.
    if (play && !playingSFX) {
        VeskSFXUtil::PlaySFX(this, sfxIdleStart);
        playingSFX = true;
    } else if (!play && playingSFX) {
        VeskSFXUtil::PlaySFX(this, sfxIdleEnd);
        playingSFX = false;
    }
}

void TubeConnector::DebugPosArray() const {
    // Lists mouths that cannot be entered too, which shows why GetHaveDirection refuses a
    // direction.
    for (const auto& ref : entrances)
        if (const ConnectorEntrance* mouth = ref.Get())
            engine::Log::Info("entrance.exitDirection {0}, can enter {1}",
                              static_cast<int>(mouth->exitDirection()), mouth->CanEnter());
}
