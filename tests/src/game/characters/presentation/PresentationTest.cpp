// The characters' presentation under the fixed clock: the cat's idles, sleep and dizziness, the
// motion tables of the cat and the toast, both deaths, the toast models on the cat's back, the blend
// poses, the launch stretch, trails, emoji and the gated camera shakes.

#include "Drumel.Common/GameEvent.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "game/characters/presentation/CopyCatAnimation.h"
#include "game/characters/presentation/CopyCatForShow.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/PopEmoji.h"
#include "game/characters/presentation/PopEmojiSprite.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/SpriteAnimation.h"
#include "game/characters/presentation/SpriteTrail.h"
#include "game/characters/presentation/ToastModel.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/characters/presentation/TweenShapeKey.h"
#include "game/services/GameSettings.h"
#include "support/EngineTest.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/PositionConstraint.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Counts the events on the bus by name while a test runs, and makes cat and toast models that have
// already lived through one frame.
class PresentationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        observer_ = BusObserver::Add([this](EventKey key, const EventArgs&) { ++events_[key.ToString()]; });
    }
    // The observer's callback holds a pointer to this fixture, so it is removed before the fixture
    // goes away. The mirror flag is static and is reset here because a test that stops early would
    // otherwise leave the next one mirrored.
    void TearDown() override {
        BusObserver::Remove(observer_);
        GameStats::IsMirrorX = false;
        EngineTest::TearDown();
    }
    // Keys are stored with their "GameEvent." prefix, so callers pass the bare name. An event that
    // was not sent counts as 0 and adds no entry to the map.
    int Count(const char* name) const {
        auto found = events_.find(std::string("GameEvent.") + name);
        return found == events_.end() ? 0 : found->second;
    }
    // The frame stepped here lets the model start up before the test uses it. A test that has to
    // change fields before start-up must create the component itself.
    PlayerAnimation* MakeCat() {
        auto* cat = GameObject::Create("Cat Model")->AddComponent<PlayerAnimation>();
        StepFrames(1);
        return cat;
    }
    ToastPlayerAnimation* MakeToast() {
        auto* toast = GameObject::Create("Toast Model")->AddComponent<ToastPlayerAnimation>();
        StepFrames(1);
        return toast;
    }
    std::map<std::string, int> events_;
    int observer_ = 0;
};

TEST_F(PresentationTest, AStandingCatIdlesFiveSecondsThenChainsRandomIdlesAndSleeps) {
    PlayerAnimation* cat = MakeCat();
    Animator* animator = cat->kittyModel->animator.Get();
    // Each random idle restarts the wait; the first restart is the start of the idle itself.
    std::vector<int64_t> restarts;
    // No real wait time is -1, so the first PlayIdle counts as a restart and becomes the zero
    // point for the others.
    float last = -1;
    const int64_t start = Time::frameCount();
    // The clock runs 64 frames a second, so this is 16 s: restarts at about 0, 5, 10 and 15 s make
    // the four expected below.
    for (int frame = 0; frame < 16 * 64; ++frame) {
        cat->PlayIdle();
        if (cat->nextRandomAnimationTime != last) {
            last = cat->nextRandomAnimationTime;
            restarts.push_back(Time::frameCount() - start);
        }
        // At 4 s the first 5 s wait is still running, so no random idle may have replaced the
        // plain one.
        if (frame == 4 * 64) {
            EXPECT_EQ(animator->currentState(), "Idle");
        }
        StepFrames(1);
    }
    ASSERT_EQ(restarts.size(), 4u) << "Idle, then one random idle every 5 s";
    for (size_t i = 1; i < restarts.size(); ++i)
        EXPECT_NEAR(static_cast<double>(restarts[i] - restarts[0]) / 64.0, 5.0 * static_cast<double>(i),
                    0.05);
    EXPECT_NE(animator->currentState(), "Idle");
    // The sleep: its snore once, and the next other animation ends the sleep sound.
    events_.clear();
    // Idle 4 is the sleep. The counts were cleared just before, because the random idles of the
    // loop may have snored already.
    cat->PlayRandomIdle(4);
    EXPECT_EQ(Count("KittySnore"), 1);
    EXPECT_TRUE(cat->inSleepSFX);
    cat->PlayDizzy();
    EXPECT_TRUE(cat->inSleepSFX) << "dizziness is a random animation and leaves the sleep sound";
    // Running is not a random animation, so this is the call that has to end the sleep sound.
    cat->PlayRun();
    EXPECT_FALSE(cat->inSleepSFX);
    EXPECT_EQ(animator->currentState(), "Run");
    EXPECT_EQ(Count("KittyDizzy"), 1);
}

TEST_F(PresentationTest, BadIdleContentMeansNoRandomIdlesOrNoSleepWithOneWarning) {
    auto* cat = GameObject::Create("Cat Model")->AddComponent<PlayerAnimation>();
    // Set before the first frame, since the idle content is checked and the warning logged at
    // start-up.
    cat->randomSleepAnimationIndex = 9;
    StepFrames(1);
    EXPECT_EQ(CountLogs("no sleep"), 1);
    // The same call that snores with good content stays silent once the sleep index has been
    // rejected.
    cat->PlayRandomIdle(4);
    EXPECT_EQ(Count("KittySnore"), 0);
    auto* empty = GameObject::Create("Cat Model 2")->AddComponent<PlayerAnimation>();
    empty->randomIdleAnimations.clear();
    StepFrames(1);
    EXPECT_EQ(CountLogs("no random idles"), 1);
    // Seven seconds outlast the 5 s wait, so a random idle would have shown by now if there were
    // one to pick.
    for (int frame = 0; frame < 7 * 64; ++frame) {
        empty->PlayIdle();
        StepFrames(1);
    }
    EXPECT_EQ(empty->kittyModel->animator->currentState(), "Idle");
}

TEST_F(PresentationTest, DizzinessNeedsMoreThanFourSpinsASecondOverMoreThanSixSeconds) {
    PlayerAnimation* cat = MakeCat();
    struct Case {
        int spins;
        float seconds;
        bool dizzy;
    };
    // 25 spins in 6.2 s are 4.03 a second and long enough. 24 in 6.0 s are exactly 4 over exactly
    // 6 s, and both limits must be exceeded, not just met. 20 in 7 s last long enough but make
    // only 2.9 a second.
    for (const Case& c : {Case{25, 6.2f, true}, Case{24, 6.0f, false}, Case{20, 7.0f, false}}) {
        // Each case needs a fresh spin count: carried over, 25 + 24 + 20 = 69 spins in 7 s would
        // be 9.9 a second and make the last case dizzy.
        cat->RecordSpinStart();
        for (int i = 0; i < c.spins; ++i)
            cat->FlagSpin();
        StepSeconds(c.seconds);
        // The fixed clock rounds the wait up to whole frames; pin the elapsed time exactly.
        cat->startSpinTime = Time::time() - c.seconds;
        EXPECT_EQ(cat->CheckDizzy(), c.dizzy) << c.spins << " spins in " << c.seconds << " s";
    }
}

TEST_F(PresentationTest, EveryMotionRunsOnItsOwnHandleWithItsTimeEaseAndOvershoot) {
    PlayerAnimation* cat = MakeCat();
    ToastPlayerAnimation* toast = MakeToast();
    struct Row {
        const char* name;
        std::function<void()> start;
        // Points at the model's own field and is read only after the motion has started. Several
        // motions share a handle, such as JumpStretch, StretchVisual and SpawnScale on the cat's
        // stretch.
        TweenID* handle;
        float time;
        float delay;
        Easing ease;
        // A value of 1 means that the row makes no claim, and the check below is skipped.
        float overshoot;
    };
    const std::vector<Row> rows{
        {"JumpStretch", [&] { cat->JumpStretch(); }, &cat->visualStretchTween, 0.7f, 0, Easing::OutBack, 1},
        {"StretchVisual", [&] { cat->StretchVisual(); }, &cat->visualStretchTween, 1, 0.1f,
         Easing::OutElastic, 4},
        {"EnterPortalScale", [&] { cat->EnterPortalScale(); }, &cat->visualScaleTween, 0.4f, 0,
         Easing::InBack, 4},
        {"EnterPortalSpin", [&] { cat->EnterPortalSpin(); }, &cat->visualRotationTween, 2, 0, Easing::InSine,
         1},
        {"SpawnScale", [&] { cat->SpawnScale(3); }, &cat->visualStretchTween, 1, 0, Easing::OutElastic, 3},
        {"TweenVisualTo",
         [&] {
             cat->TweenVisualTo({1, 1, 0});
         },
         &cat->visualPosTween, 0.7f, 0, Easing::OutBack, 2},
        {"GroundJumpSpin", [&] { toast->GroundJumpSpin(false); }, &toast->visualRotationTween, 1.6f, 0.1f,
         Easing::OutQuad, 1},
        {"LandStretch", [&] { toast->LandStretch(); }, &toast->visualStretchTween, 1, 0.1f,
         Easing::OutElastic, 3},
        {"SquashDown", [&] { toast->SquashDown(); }, &toast->visualStretchTween, 0.2f, 0, Easing::OutElastic,
         1},
        {"ToastJumpStretch", [&] { toast->JumpStretch(); }, &toast->jumpSKTween, 0.15f, 0, Easing::InCubic,
         1},
        {"PlayFloating", [&] { toast->PlayFloating(); }, &toast->visualFacingTween, 0.3f, 0, Easing::OutBack,
         1},
        {"ToastSpawnScale", [&] { toast->SpawnScale(); }, &toast->visualStretchTween, 1, 0,
         Easing::OutElastic, 1},
    };
    for (const Row& row : rows) {
        row.start();
        // Looked up right after the start, while the tween is live; a motion that ran on another
        // handle would leave this one without a tween.
        Tween* tween = row.handle->tween();
        ASSERT_NE(tween, nullptr) << row.name;
        EXPECT_FLOAT_EQ(tween->time(), row.time) << row.name;
        EXPECT_FLOAT_EQ(tween->delay(), row.delay) << row.name;
        EXPECT_EQ(tween->easing(), row.ease) << row.name;
        if (row.overshoot != 1) {
            EXPECT_FLOAT_EQ(tween->overshoot(), row.overshoot) << row.name;
        }
        // Longer than the longest row, the 2 s portal spin, so each motion has ended before the
        // next one starts on the same model.
        StepSeconds(2.1);
    }
    // End values: the stretches come back to rest, the portal scale ends at zero.
    EXPECT_NEAR(cat->visualTF->localScale().x, 1, 1e-4);
    cat->EnterPortalScale();
    StepSeconds(0.5);
    EXPECT_NEAR(cat->visualTF->localScale().x, 0, 1e-4);
    // The jump stretch starts at 1.6 high with the width compensating.
    cat->ResetKittyVisual();
    // The reset before this is needed because the portal has just left the scale at zero. No frame
    // is stepped afterwards, so the stretched size must be set by the call itself: 1.6 high and 1
    // / 1.6 = 0.625 wide, which keeps the product at 1.
    cat->JumpStretch();
    EXPECT_FLOAT_EQ(cat->visualTF->localScale().y, 1.6f);
    EXPECT_NEAR(cat->visualTF->localScale().x, 1 / 1.6f, 1e-5);
}

TEST_F(PresentationTest, SpinsStartFromTheirAnglesAndTheTubeSquashRunsOnceAtATime) {
    ToastPlayerAnimation* toast = MakeToast();
    toast->GroundJumpSpin(false);
    const Quaternion start = Quaternion::Euler(-180, 0, 20);
    EXPECT_LT(Quaternion::Angle(toast->rotationTF->localRotation(), start), 0.01f);
    // Three frames are 0.047 s, still inside the 0.1 s delay, so the start angles must hold until
    // the tween begins to turn.
    StepFrames(3);
    EXPECT_LT(Quaternion::Angle(toast->rotationTF->localRotation(), start), 0.01f) << "0.1 s late";
    Tween* spin = toast->visualRotationTween.tween();
    ASSERT_NE(spin, nullptr);
    // Three full turns backwards, -1080 degrees about x.
    EXPECT_FLOAT_EQ(spin->to().x, -3 * 360.0f);
    StepSeconds(2);
    // The resting pose keeps the half turn about x but drops the 20 degree tilt the spin started
    // with.
    toast->EndSpin();
    EXPECT_LT(Quaternion::Angle(toast->rotationTF->localRotation(), Quaternion::Euler(-180, 0, 0)), 0.01f);

    PlayerAnimation* cat = MakeCat();
    cat->PreEnterTubeSquash({5, 0, 0}, 0.5f);
    // The tween's id is kept, so an unchanged id after the second call proves that no new tween
    // took its place.
    const int32_t squash = cat->enterTubeStretch.unwrapValue();
    cat->PreEnterTubeSquash({9, 0, 0}, 0.5f);
    EXPECT_EQ(cat->enterTubeStretch.unwrapValue(), squash) << "a second squash changes nothing";
    StepSeconds(0.6);
    // The cat ends at 5, the target of the first call, and not at the 9 of the ignored second one.
    EXPECT_NEAR(cat->visualTF->position().x, 5, 1e-3);
    EXPECT_TRUE(cat->enterTubeStretch.isTweening()) << "the ping-pong runs on";
    // Cancelling has to stop the endless ping-pong and also put the cat back at its local origin.
    cat->CancelPreEnterTubeSquash();
    EXPECT_FALSE(cat->enterTubeStretch.isTweening());
    EXPECT_FLOAT_EQ(cat->visualTF->localPosition().x, 0);

    // Walls turn the climbing child; only UP lifts it.
    struct Wall {
        Direction direction;
        float angle;
        float y;
    };
    // The climbing child's angle depends on the wall: 180 for UP, 270 for LEFT, 90 for RIGHT and 0
    // for DOWN. The rows run on one cat, so the lift of 0.5 from UP must be taken back by LEFT.
    for (const Wall& wall : {Wall{Direction::UP, 180, 0.5f}, Wall{Direction::LEFT, 270, 0},
                             Wall{Direction::RIGHT, 90, 0}, Wall{Direction::DOWN, 0, 0}}) {
        cat->SetWalkDirection(wall.direction);
        EXPECT_NEAR(cat->wallClimbTF->localEulerAngles().z, wall.angle, 1e-3);
        EXPECT_FLOAT_EQ(cat->wallClimbTF->localPosition().y, wall.y);
    }
}

TEST_F(PresentationTest, ShapeKeysFlipbooksAndTheStoryCopyCatsWalk) {
    auto* none = GameObject::Create("No Mesh")->AddComponent<TweenShapeKey>();
    EXPECT_FALSE(none->usingTween.isTweening()) << "nothing without a skinned mesh";
    GameObject* meshObject = GameObject::Create("Mesh");
    // The object stays inactive while its fields are set, so the tween that begins on activation
    // already sees the loop flag and the shape index.
    meshObject->SetActive(false);
    auto* mesh = meshObject->AddComponent<SkinnedMeshRenderer>();
    auto* key = meshObject->AddComponent<TweenShapeKey>();
    key->Reset();
    key->loop = true;
    key->shapeKeyIndex = 1;
    meshObject->SetActive(true);
    StepSeconds(3.5);
    EXPECT_TRUE(key->usingTween.isTweening()) << "a loop runs until disabled";
    EXPECT_GT(mesh->GetBlendShapeWeight(1), 0);
    // A looping tween has no end of its own, so disabling the component must cancel it.
    key->SetEnabled(false);
    EXPECT_FALSE(key->usingTween.isTweening());

    // The flipbook turns a page whenever more than its interval has passed: 0.25 s at 0.05 s each.
    auto* book = GameObject::Create("Flipbook")->AddComponent<SpriteAnimation>();
    // Three empty sprites are enough, since only the page index is checked.
    book->sprites.resize(3);
    StepFrames(1);
    StepSeconds(0.25);
    // At 64 frames a second 0.05 s is 3.2 frames, so a page takes 4 whole ones. The 16 frames of
    // 0.25 s turn 4 pages, and the index wraps round to 1.
    EXPECT_EQ(book->index, 4 % 3);

    GameObject* walker = GameObject::Create("Story Copy Cat");
    walker->AddComponent<Animator>();
    auto* show = walker->AddComponent<CopyCatForShow>();
    show->walkOffset = -10;
    // An offset of -10 at 2 units a second takes 5 s, the time stepped before the end position is
    // checked.
    show->walkSpeed = 2;
    show->triggerByEvent = true;
    GameUtil::Dispatch(show, GameEvent::CopyCatMove);
    StepFrames(1);
    EXPECT_EQ(show->mainAnimator->currentState(), CopyCatForShow::WALKING);
    StepSeconds(5);
    EXPECT_NEAR(walker->transform()->localPosition().x, -10, 1e-3);
    EXPECT_TRUE(show->mainAnimator->GetTrigger(CopyCatForShow::STOP_WALKING));
}

TEST_F(PresentationTest, TheCatsDeathFallsAfterHalfASecondUnlessCancelled) {
    PlayerAnimation* cat = MakeCat();
    cat->PlayDeath();
    // Just short of the half second, so the fall may not have moved the cat yet.
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(cat->visualTF->localPosition().y, 0) << "still in the shake's wait";
    StepSeconds(2);
    EXPECT_NEAR(cat->visualTF->localPosition().y, -60, 1e-3);
    EXPECT_NEAR(cat->visualTF->localPosition().z, -4, 1e-3);
    // Both calls prepare the second run: the cancel ends the first death, and the reset lifts the
    // cat from -60 back to 0.
    cat->CancelDeath();
    cat->ResetKittyVisual();

    cat->PlayDeath();
    // The cancel comes halfway through the wait. The 2.5 s after it would be enough for the whole
    // fall, so a height of 0 shows that it was dropped and not merely late.
    StepSeconds(0.25);
    cat->CancelDeath();
    StepSeconds(2.5);
    EXPECT_FLOAT_EQ(cat->visualTF->localPosition().y, 0) << "the fall never starts";
    EXPECT_FALSE(cat->visualPosTween.isTweening());
}

TEST_F(PresentationTest, TheToastsDeathTakesTwoSecondsAndEndsCancelledByCancelDeath) {
    ToastPlayerAnimation* toast = MakeToast();
    bool finished = false;
    // The coroutine reads its captures through this lambda object, so the lambda must stay a named
    // local that outlives the task. The flag is set only if the awaited death runs to its end.
    auto watch = [&]() -> Task<void> {
        co_await toast->PlayDeath();
        finished = true;
    };
    watch().Forget();
    // 1.9 s and then 2.1 s in total close in on the two second length from both sides.
    StepSeconds(1.9);
    EXPECT_FALSE(finished);
    StepSeconds(0.2);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(toast->visualTF->localPosition().y, -60, 1e-3);

    // Brings the toast back from -60, so that the height of 0 at the end says something about the
    // cancelled run.
    toast->ResetAnimation();
    finished = false;
    watch().Forget();
    StepSeconds(0.25);
    // Cancelling does not complete the await: the code after it in the waiting coroutine is not
    // run, and callers cannot count on it for clean-up.
    toast->CancelDeath();
    StepSeconds(3);
    EXPECT_FALSE(finished) << "cancelled, the awaiting sequence stops";
    EXPECT_FLOAT_EQ(toast->visualTF->localPosition().y, 0);
}

TEST_F(PresentationTest, SetToastModelsPutsTheDeadNamedModelOnTheBackAsTheClone) {
    PlayerAnimation* cat = MakeCat();
    cat->SetToastOnBack(true, true);
    auto make = [](const char* name, int anchor) {
        auto* model = GameObject::Create(name)->AddComponent<ToastModel>();
        model->anchorIndex = anchor;
        return model;
    };
    // The dead model comes first in the list here and second in the later call, so it is the name
    // and not the position that decides which one becomes the clone.
    ToastModel* dead = make("Skin Dead", 1);
    ToastModel* main = make("Skin", 1);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    Ref<ToastModel> oldMain = main;
    cat->SetToastModels({dead, main});
    EXPECT_EQ(cat->toastOnBack.Get(), main);
    EXPECT_EQ(cat->cloneToastOnBack.Get(), dead);
    EXPECT_EQ(cat->toastAnchorIndex, 1);
    EXPECT_TRUE(main->gameObject()->activeSelf());
    EXPECT_FALSE(dead->gameObject()->activeSelf());
    ASSERT_EQ(cat->toastOnBackPosConstraint->sources.size(), 1u);
    // Anchor indices count from zero, so index 1 means the second anchor of the kitty model.
    EXPECT_EQ(cat->toastOnBackPosConstraint->sources[0].sourceTransform.Get(),
              cat->kittyModel->toastAnchor2.Get());
    ToastModel* first = make("Second Skin", 0);
    ToastModel* second = make("Second Skin Dead", 0);
    cat->SetToastModels({first, second});
    EXPECT_EQ(cat->toastOnBack.Get(), first);
    // The old models are checked only after a frame has passed, which gives their destruction time
    // to take effect.
    StepFrames(1);
    EXPECT_FALSE(oldMain) << "the old models are destroyed";
}

TEST_F(PresentationTest, TheJumpPoseShowsDoubleWeightAndFallsToZeroIn015Seconds) {
    ToastPlayerAnimation* toast = MakeToast();
    SkinnedMeshRenderer* mesh = toast->toastModel->skinnedMeshRenderer.Get();
    toast->JumpStretch();
    // Read before any frame is stepped, so the call itself must set the full 200 and not leave it
    // to the tween's first update.
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(SkinnedMeshRenderer::JumpShape), 200);
    // Five frames are 0.078 s, about half of the 0.15 s. With six more it is 0.172 s, past the
    // end.
    StepFrames(5);
    const float midway = mesh->GetBlendShapeWeight(SkinnedMeshRenderer::JumpShape);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 200);
    StepFrames(6);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(SkinnedMeshRenderer::JumpShape), 0);
    // A skin change carries the in-control look and both poses over.
    toast->LandStretch();
    toast->SetInControl(false);
    auto* next = GameObject::Create("Next Skin")->AddComponent<ToastModel>();
    // Nothing else is called on the new model, so the values checked below can only have come over
    // through this change.
    toast->SetToastModel(next);
    EXPECT_FLOAT_EQ(next->extrusionBlendShapeValue, 1);
    EXPECT_FALSE(next->inControl);
}

TEST_F(PresentationTest, ALaunchToTheRightTurnsTheTopLeftAndStretchesAtOnce) {
    ToastPlayerAnimation* toast = MakeToast();
    // The top points against the launch, so a launch along +x gives an up vector of -x. No frame
    // is stepped: turn and stretch are both in place when the call returns.
    toast->ToasterLaunchStretch({1, 0, 0});
    const Vector3 up = toast->visualTF->up();
    EXPECT_NEAR(up.x, -1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
    const Vector3 scale = toast->stretchTF->localScale();
    EXPECT_FLOAT_EQ(scale.x, 0.4f);
    EXPECT_FLOAT_EQ(scale.y, 5);
    EXPECT_FLOAT_EQ(scale.z, 1);
}

TEST_F(PresentationTest, TrailsSpaceTheirSpritesAlongTheCurveAndFade) {
    auto* trail = GameObject::Create("Trail")->AddComponent<SpriteTrail>();
    // 9.5 / 3 is 3.17, and only whole steps get a sprite. The last argument is the facing, and
    // false mirrors the sprites.
    EXPECT_EQ(trail->PlayTrail(nullptr, {0, 0, 0}, {9.5f, 0, 0}, false), 3);
    std::vector<SpriteRenderer*> placed;
    for (auto* sprite : trail->gameObject()->GetComponentsInChildren<SpriteRenderer>())
        placed.push_back(sprite);
    ASSERT_EQ(placed.size(), 3u);
    // Sorted by x so that the checks do not depend on the order in which the children are listed.
    std::sort(placed.begin(), placed.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        return a->transform()->position().x < b->transform()->position().x;
    });
    // Shares of the 9.5 units: the sprites stand at 0, 2.375 and 4.75, with alphas of 0.2, 0.35
    // and 0.5, so the trail grows stronger along its way.
    const float along[] = {0, 0.25f, 0.5f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(placed[i]->transform()->position().x, 9.5f * along[i], 1e-4);
        EXPECT_NEAR(placed[i]->color.a, 0.2f + 0.6f * along[i], 1e-5);
        EXPECT_TRUE(placed[i]->flipX);
    }
    StepSeconds(0.3);
    EXPECT_NEAR(placed[0]->color.a, 0.2f, 1e-5) << "the fade starts after 0.4 s";
    StepSeconds(3);
    EXPECT_TRUE(trail->gameObject()->GetComponentsInChildren<SpriteRenderer>().empty()) << "back in the pool";

    // 2.9 units are less than one 3 unit step, so a short move leaves no sprite.
    EXPECT_EQ(trail->PlayTrail(nullptr, {0, 0, 0}, {2.9f, 0, 0}, true), 0);
    trail->distancePerSprite = 0;
    EXPECT_EQ(trail->PlayTrail(nullptr, {0, 0, 0}, {9, 0, 0}, true), 0);
    // The spacing is still 0 here, so this tries an endless line on top of it. Neither call may
    // place anything, and together they log a single line.
    EXPECT_EQ(trail->PlayTrail(nullptr, {0, 0, 0}, {INFINITY, 0, 0}, true), 0);
    EXPECT_EQ(CountLogs("places no sprite"), 1);

    trail->PlaceTrailBySprite(UnitType::PlayerToast, {1, 2, 0}, true, 0.5f);
    auto live = trail->gameObject()->GetComponentsInChildren<SpriteRenderer>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_FLOAT_EQ(live[0]->color.a, 0.8f);
    // A plain Player gets no sprite from this call, so the one placed for the toast remains the
    // only one.
    trail->PlaceTrailBySprite(UnitType::Player, {1, 2, 0}, true, 0.5f);
    EXPECT_EQ(trail->gameObject()->GetComponentsInChildren<SpriteRenderer>().size(), 1u);
}

TEST_F(PresentationTest, AFollowingEmojiIsReplacedMirroredAndClearedByTheLevelEvents) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The emoji is placed in screen space from a world position, which needs a main camera in the
    // scene.
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* pop = GameObject::Create("Emoji")->AddComponent<PopEmoji>();
    Transform* cat = GameObject::Create("Cat")->transform();
    PopEmoji::CharacterFollowShow(cat, 1, 0.8f);
    // Emoji are kept by the transform they follow, one for each. The Ref lets the test see the
    // first one go when the second takes its place.
    Ref<PopEmojiSprite> first = pop->emojiDict[cat];
    PopEmoji::CharacterFollowShow(cat, 2, 0.8f);
    EXPECT_FALSE(first) << "the second follow replaces the first at once";
    PopEmojiSprite* shown = pop->emojiDict[cat].Get();
    ASSERT_NE(shown, nullptr);
    StepFrames(1);
    const Vector3 centre = GameUtil::WorldToScreenPoint(cat->position());
    EXPECT_GT(shown->transform()->position().x, centre.x) << "up and to the right";
    GameStats::IsMirrorX = true;
    StepFrames(1);
    // The centre is worked out again with the mirror on, since the cat's own screen position
    // changes with it while the emoji's offset must not flip.
    const Vector3 mirroredCentre = GameUtil::WorldToScreenPoint(cat->position(), true);
    EXPECT_GT(shown->transform()->position().x, mirroredCentre.x) << "still to the right when mirrored";
    EXPECT_GT(shown->transform()->position().y, mirroredCentre.y);
    GameStats::IsMirrorX = false;

    EXPECT_EQ(pop->show(cat, Vector3::zero(), 99), nullptr);
    EXPECT_EQ(CountLogs("nothing pops"), 1);
    // Each event must clear the emoji within its own dispatch: no frame is stepped, and the 5 s
    // duration rules out that it ended by itself.
    for (GameEvent event : {GameEvent::RespawnPlayer, GameEvent::PlayerEnterExitPortal,
                            GameEvent::PlayerEnterEntranceTube, GameEvent::ClearEmoji}) {
        PopEmoji::CharacterFollowShow(cat, 0, 5);
        Ref<PopEmojiSprite> emoji = pop->emojiDict[cat];
        GameUtil::Dispatch(pop, event);
        EXPECT_FALSE(emoji) << EventKey(event).ToString();
        EXPECT_TRUE(pop->emojiDict.empty());
    }
    // An emoji that is not followed ends by itself after its duration, show and hide times.
    PopEmojiSprite* once = pop->show(cat, Vector3::zero(), 3);
    Ref<PopEmojiSprite> ref = once;
    // 1.5 s of duration, 0.5 s to show and 0.3 s to hide, plus 0.1 s to spare.
    StepSeconds(1.5 + 0.5 + 0.3 + 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(PresentationTest, TheCopyCatAnnouncesItselfOncePerRunOnlyWithTheEmojiMuted) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->orthographic = true;
    GameObject::Create("Emoji")->AddComponent<PopEmoji>();
    // The flag is static and outlives the copy cat, so the test sets it to true before it begins
    // and again when it is done.
    CopyCatAnimation::ShouldCheckShowUpEvent = true;
    auto* copyCat = GameObject::Create("Copy Cat")->AddComponent<CopyCatAnimation>();
    // With the action emoji on, the trigger pops an emoji and sends no event.
    copyCat->TriggerLocateToast();
    EXPECT_EQ(Count("CopyCatShowUp"), 0) << "the action emoji is on";
    EXPECT_EQ(PopEmoji::instance->emojiDict.size(), 1u);
    copyCat->MuteEmojiForAWhile(1);
    copyCat->TriggerLocateToast();
    copyCat->TriggerLocateToast();
    EXPECT_EQ(Count("CopyCatShowUp"), 1);
    // The mute lasts 1 s and has to lift by itself.
    StepSeconds(1.1);
    EXPECT_TRUE(copyCat->showActionEmoji);
    // Muted a second time, so the emoji is not what holds the event back; only the once per run
    // rule is left to do it.
    copyCat->MuteEmojiForAWhile(1);
    copyCat->TriggerLocateToast();
    EXPECT_EQ(Count("CopyCatShowUp"), 1) << "once per run";
    CopyCatAnimation::ShouldCheckShowUpEvent = true;
}

TEST_F(PresentationTest, ShakesFireOnlyWithTheSettingOnAndAComponentInTheScene) {
    GameSettings* settings = GameSettings::instance();
    settings->ScreenShakeOn = true;
    // Impulses are shared by the whole scene, so old ones are cleared before a zero is expected.
    ClearImpulses();
    ScreenShake::LightShake();
    EXPECT_EQ(CurrentImpulse().sqrMagnitude(), 0) << "no component";
    // Held by a reference: the older component is destroyed, so its pointer must not be read again.
    Ref<ScreenShake> older(GameObject::Create("Shake")->AddComponent<ScreenShake>());
    // The newest component takes over as the instance at once, while the older one is gone after
    // the next frame.
    auto* newer = GameObject::Create("Shake 2")->AddComponent<ScreenShake>();
    EXPECT_EQ(ScreenShake::instance.Get(), newer);
    StepFrames(1);
    EXPECT_FALSE(older);
    settings->ScreenShakeOn = false;
    ScreenShake::HeavyShake();
    StepFrames(1);
    EXPECT_EQ(CurrentImpulse().sqrMagnitude(), 0) << "the setting is off";
    settings->ScreenShakeOn = true;
    ScreenShake::MediumShake();
    StepFrames(1);
    EXPECT_GT(CurrentImpulse().sqrMagnitude(), 0);
    ClearImpulses();
}

TEST_F(PresentationTest, AModelWithoutAnimatorOrTailMakesTheAnimatorCallsDoNothing) {
    PlayerAnimation* cat = MakeCat();
    auto* bare = GameObject::Create("Bare Skin")->AddComponent<KittyModel>();
    // The model does get an animator but no tail, and that alone is enough for haveAnimator to be
    // false.
    bare->animator = bare->gameObject()->AddComponent<Animator>();
    cat->SetKittyModel(bare);
    EXPECT_FALSE(cat->haveAnimator);
    cat->PlayRun();
    cat->PlayRandomIdle(4);
    cat->OnLand();
    // An empty state means that no play call reached the animator, although one is attached.
    EXPECT_EQ(bare->animator->currentState(), "");
    EXPECT_EQ(Count("KittySnore"), 0);
    EXPECT_EQ(Count("SetGameMirror"), 1);
}

} // namespace
