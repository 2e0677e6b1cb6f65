/*
 * Runs the kidnap scene as a chain of follow paths, driven by trigger events, a dialog event and
 * the ends of the paths themselves. Follow hangs the platform or the boss under a path's follower
 * and starts the path; on arrival the path's index is recorded and, if that index is allowed,
 * OnPathEnd takes the next step. Paths 0 to 3 carry the platform and 4 to 6 the boss, with a
 * coroutine between 3 and 4 that hands the toast over. The recorded index and the flags let the
 * room 2 event and the end of path 2 come in either order.
 */
#include "game/story/w03/PfW03BeginGameFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/spline/SplineFollower.h"
#include "game/bosses/stove/BossStoveEye.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/PositionGate.h"
#include "game/gadgets/gates/FollowPath.h"
#include "game/gadgets/toasters/ToastFloatingSoul.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

namespace {

// An empty name leaves that moment silent.
void Post(PfW03BeginGameFlow* flow, const std::string& name) {
    if (!name.empty())
        VeskSFXUtil::PlaySFX(flow, name);
}

} // namespace

const engine::ListenerTable& PfW03BeginGameFlow::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PfW03BeginGameFlow::OnTriggerTargetEvent>("OnTriggerTargetEvent",
                                                              {GameEvent::TriggerTargetEvent}),
        engine::On<&PfW03BeginGameFlow::OnDialogTriggerEvent>("OnDialogTriggerEvent",
                                                              {GameEvent::DialogTriggerEvent}),
        engine::On<&PfW03BeginGameFlow::OnFollowPathEndReached>("OnFollowPathEndReached",
                                                                {GameEvent::FollowPathEndReached}),
    };
    return table;
}

void PfW03BeginGameFlow::Start() {
    // A toast assigned beforehand is kept; the player manager is asked only when there is none.
    if (!playerToast)
        if (ZuriPlayerManager* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>())
            playerToast = players->playerToast();
    if (BossStoveEye* face = bossStoveEye.Get())
        face->TweenStuntFace();
}

void PfW03BeginGameFlow::OnDestroy() {
    Post(this, sfxMoveStop);
}

void PfW03BeginGameFlow::Follow(engine::Transform* carried, int index) {
    if (index < 0 || index >= kPathCount)
        return;
    FollowPath* path = followerPathes[static_cast<size_t>(index)].Get();
    engine::SplineFollower* follower = path ? path->follower.Get() : nullptr;
    // Nothing is started without a follower, so the chain halts at this index after the error.
    if (!path || !follower) {
        engine::Log::Error("PfW03BeginGameFlow: path {} has no follower", index);
        return;
    }
    // The carried object is hung under the follower before the path is switched on, so it goes
    // along from the start. A null one does not keep the path from running.
    if (carried)
        carried->SetParent(follower->transform(), true);
    path->SetState(true);
}

void PfW03BeginGameFlow::KidnapPlatformFollowPath(int index) {
    Follow(kidnapPlatfromTF.Get(), index);
}

void PfW03BeginGameFlow::BossFollowPath(int index) {
    Follow(bossTF.Get(), index);
}

void PfW03BeginGameFlow::OnTriggerTargetEvent(std::string eventName) {
    if (eventName == "kidnap begin") {
        KidnapBegin();
    } else if (eventName == "kidnap end") {
        engine::Log::Info("kidnap end");
    } else if (eventName == "room 2 enter") {
        // If path 2 has already ended, its end was not acted on for want of this flag, so path 3
        // is started here. If path 2 is still under way, the flag is enough and OnPathEnd starts
        // path 3 on arrival.
        allowSwitchPath[2] = true;
        if (endedPathIndex == 2) {
            allowSwitchPath[3] = true;
            KidnapPlatformFollowPath(3);
        }
    } else if (eventName == "room 3 enter") {
        engine::Log::Info("room 3 enter");
        // The end of path 5 starts nothing itself and leaves only its index, which this test looks
        // for. The dialog below is sent in either case.
        if (endedPathIndex == 5) {
            allowSwitchPath[6] = true;
            BossFollowPath(6);
        }
        GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W03_S04"));
    } else if (eventName == "end W03_L01") {
        engine::Log::Info("end W03_L01");
        GameUtil::Dispatch(this, GameEvent::PlayerEnterExitArea);
    }
}

void PfW03BeginGameFlow::KidnapBegin() {
    // Scheduled ahead of the toast test below, so path 0 starts after 1.5 s even when there is no
    // toast to carry.
    TweenExt::After(this, 1.5f, [this] {
        allowSwitchPath[0] = true;
        KidnapPlatformFollowPath(0);
        Post(this, sfxMove);
    });
    if (Vibrator* vibrator = kidnapVibrator.Get())
        vibrator->Shake();
    ScreenShake::MediumShake();
    Post(this, sfxAttack1);
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W03_S02_P1"));
    PlayerToast* toast = playerToast.Get();
    if (!toast)
        return;
    toast->Disable();
    toast->SetVisible(false);
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(toast))
        look->gameObject()->SetActive(true);
    if (engine::Transform* anchor = kidnapAnchor.Get()) {
        // Hung on the anchor with its local position and rotation cleared, the toast sits exactly
        // on the anchor and moves with it.
        toast->transform()->SetParent(anchor, true);
        toast->transform()->SetLocalPosition({0, 0, 0});
        toast->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
}

void PfW03BeginGameFlow::OnDialogTriggerEvent(std::string eventName) {
    if (eventName != "W03 S02")
        return;
    // Set before the path starts, so that its end is acted on whenever it comes.
    allowSwitchPath[1] = true;
    KidnapPlatformFollowPath(1);
}

void PfW03BeginGameFlow::OnFollowPathEndReached(engine::SplineFollower* follower) {
    if (!follower)
        return;
    for (int index = 0; index < kPathCount; ++index) {
        const FollowPath* path = followerPathes[static_cast<size_t>(index)].Get();
        if (path && path->follower.Get() == follower) {
            // The index is kept even when the end may not act yet: the room events test it later.
            endedPathIndex = index;
            if (allowSwitchPath[static_cast<size_t>(index)])
                OnPathEnd(index);
            return;
        }
    }
}

void PfW03BeginGameFlow::OnPathEnd(int index) {
    switch (index) {
    case 0:
        GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W03_S02"));
        break;
    case 1:
        if (PositionGate* gate = firstGate.Get())
            gate->SetState(true);
        // Path 2 starts without its flag being set, since that belongs to the room 2 event. The
        // platform waits at the end of path 2 until the room has been entered.
        KidnapPlatformFollowPath(2);
        break;
    case 2:
        allowSwitchPath[3] = true;
        KidnapPlatformFollowPath(3);
        break;
    case 3:
        // The boss sequence runs on as a coroutine, and path 4 is started at its end rather than
        // here.
        GameUtil::Run(RunBossSequence());
        break;
    case 4:
        if (PositionGate* gate = secondGate.Get())
            gate->SetState(true);
        BossFollowPath(5);
        break;
    default:
        break;
    }
}

engine::Task<void> PfW03BeginGameFlow::RunBossSequence() {
    TweenExt::After(this, 0.4f, [this] {
        ScreenShake::HeavyShake();
        Post(this, sfxAttack2);
    });
    if (BossStoveEye* face = bossStoveEye.Get())
        face->ScrollingFace();
    Post(this, sfxMoveStop);
    float wait = 0.0f;
    if (engine::Transform* lower = bossLowerTF.Get()) {
        TweenExt::TweenAngleLocal(lower, bossLowerRotate2, 0.4f).SetEase(EaseType::In(Ease::Cubic));
        engine::Tween& drop =
            TweenExt::TweenLocalPosY(lower, 0.0f, 1.0f).SetEase(EaseType::Out(Ease::Bounce));
        // Taken from the drop tween, 1.0 s plus any delay it has, so a change to its length shifts
        // the later steps with it. Without the lower part the wait stays 0.
        wait = drop.time() + drop.delay();
    }
    co_await GameUtil::TaskDelay(this, wait);

    // The toast is hung under the boss before the moves start, so the move back and the boss's
    // later paths carry it.
    if (PlayerToast* toast = playerToast.Get())
        if (engine::Transform* boss = bossTF.Get())
            toast->transform()->SetParent(boss, true);
    if (engine::Transform* platform = kidnapPlatfromTF.Get())
        TweenExt::TweenPosBy(platform, kidnapPlatfromMoveBackOffset, 1.0f).SetEase(EaseType::Out(Ease::Sine));
    if (engine::Transform* boss = bossTF.Get())
        TweenExt::TweenLocalPosBy(boss, bossMoveBackOffset, 1.0f).SetEase(EaseType::In(Ease::Cubic));
    // Equal to the length of both moves above, so the face wakes once they are done; change the
    // three together.
    co_await GameUtil::TaskDelay(this, 1.0f);

    if (BossStoveEye* face = bossStoveEye.Get()) {
        face->TweenActiveFace();
        face->shouldFollowPlayer = true;
    }
    ScreenShake::HeavyShake();
    Post(this, sfxAttack1);
    Post(this, sfxAttack2);
    if (engine::Transform* lower = bossLowerTF.Get()) {
        // The turn starts at once and the shift 0.5 s later; with legs of 1 s each, the two stay
        // half a leg apart.
        TweenExt::TweenAngleLocal(lower, bossLowerRotate1, 1.0f)
            .SetEase(EaseType::InOut(Ease::Sine))
            .SetLoopPingPong();
        TweenExt::TweenLocalPosBy(lower, bossLowerBreathPosOffset, 1.0f)
            .SetDelay(0.5f)
            .SetEase(EaseType::InOut(Ease::Cubic))
            .SetLoopPingPong();
    }
    if (ToastFloatingSoul* soul = toastFloatingSoul.Get()) {
        soul->gameObject()->SetActive(true);
        soul->SetState(true);
    }

    co_await GameUtil::TaskDelay(this, 0.6f);
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W03_S03"));
    co_await GameUtil::TaskDelay(this, 1.0f);
    // Path 4 starts 0.6 + 1.0 = 1.6 s after the face wakes, with the dialog sent in between. The
    // flag lets its end open the second gate and start path 5.
    allowSwitchPath[4] = true;
    BossFollowPath(4);
    Post(this, sfxMove);
}
