// The boss ending explosion under the fixed clock: the 7 s of `Play` and the 1.6 s of `Hide`, the
// shake only with the setting on, and the impulses cleared by a player reset.

#include "game/bosses/BossEndingExplosion.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Disc.h"
#include "engine/render/ImpulseSource.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/GameSettings.h"
#include "support/EngineTest.h"

#include <optional>

using namespace engine;

namespace {

// Runs the ending effect on a hand-built set of parts and checks it at chosen moments of its
// timeline. Start launches either coroutine and notes when it finishes, so a test can look at
// spheres, ray, overlay and impulses midway and then measure the whole length. Impulses and the
// shake setting are shared beyond the fixture, so set-up and tear-down put them back. The later
// tests cover what cuts the effect short and how it follows a target.
class BossEndingExplosionTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Explosion");
        explosion = root->AddComponent<BossEndingExplosion>();
        explosion->screenShake = GameObject::Create("Shake")->AddComponent<ImpulseSource>();
        // Long enough to outlast the 7 s of Play, so when a test finds the impulse at zero after
        // Hide, a reset or a destroy, it was cleared and did not just run out.
        explosion->screenShake->duration = 10;
        explosion->canvasGroup = GameObject::Create("White Out")->AddComponent<ui::CanvasGroup>();
        explosion->canvasGroup->alpha = 0;
        for (int i = 0; i < 3; ++i)
            explosion->explosionSpheres.emplace_back(
                GameObject::Create("Sphere", root->transform())->transform());
        explosion->lightRay = GameObject::Create("Ray", root->transform())->AddComponent<Disc>();
        explosion->lightRay->dash.enabled = true;
        ClearImpulses();
        // Gives the explosion its first frame, in which it hides the spheres.
        StepFrames(1);
    }
    void TearDown() override {
        ClearImpulses();
        // The settings object is a shared instance, so the test that turns the shake off would
        // otherwise change the tests after it.
        GameSettings::instance()->ScreenShakeOn = true;
        EngineTest::TearDown();
    }

    // Starts the sequence and records the scaled time at which it completed.
    void Start(Task<void> (BossEndingExplosion::*sequence)()) {
        started = Time::time();
        // Emptied on each call, so Hide can be started after Play without the old completion time
        // being taken for the new one.
        ended.reset();
        // The lambda is a coroutine and therefore captures nothing: its parameters are copied into
        // the coroutine frame, while captures would be lost with the closure when Start returns.
        // The pointer refers to a fixture member, which outlives the effect object.
        auto run = [](Ref<BossEndingExplosion> effect, Task<void> (BossEndingExplosion::*which)(),
                      std::optional<double>* at) -> Task<void> {
            co_await (effect.Get()->*which)();
            *at = Time::time();
        };
        GameUtil::Run(run(explosion, sequence, &ended));
    }
    // Valid only once the sequence has completed, because it reads the optional without checking
    // it; callers wait for ended first.
    double Elapsed() const { return *ended - started; }
    float Scale(int i) const { return explosion->explosionSpheres[i]->localScale().x; }

    Ref<BossEndingExplosion> explosion;
    double started = 0;
    std::optional<double> ended;
};

TEST_F(BossEndingExplosionTest, PlayPulsesTheSpheresThenSpinsTheRayThenWhitesOutInSevenSeconds) {
    for (const auto& sphere : explosion->explosionSpheres)
        EXPECT_FALSE(sphere->gameObject()->activeSelf()) << "reset when it starts";
    Start(&BossEndingExplosion::Play);
    // The checks fall at running totals of 0.25, 0.75, 2.75, 3.25, 5.65 and 6.15 s, placed on
    // either side of the starts at 0.3, 3 and 6 s.
    StepSeconds(0.25);
    EXPECT_GT(Scale(0), 0);
    EXPECT_EQ(Scale(1), 0) << "the second sphere waits 0.3 s";
    EXPECT_GT(CurrentImpulse().sqrMagnitude(), 0);
    StepSeconds(0.5);
    EXPECT_GT(Scale(1), 0);
    StepSeconds(2.0);
    EXPECT_EQ(explosion->lightRay->dash.offset, 0) << "the ray waits 3 s";
    StepSeconds(0.5);
    EXPECT_GT(explosion->lightRay->dash.offset, 0);
    EXPECT_LT(explosion->lightRay->dash.spacing, 1);
    StepSeconds(2.4);
    EXPECT_EQ(explosion->canvasGroup->alpha, 0) << "the white-out starts at 6 s";
    StepSeconds(0.5);
    EXPECT_GT(explosion->canvasGroup->alpha, 0);
    EXPECT_FALSE(ended);
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }, 200));
    // Two frames of 1/64 s, about 0.03 s, are allowed for the waits being rounded to whole frames.
    EXPECT_NEAR(Elapsed(), 7.0, 2.0 / 64);
    EXPECT_FLOAT_EQ(explosion->canvasGroup->alpha, 1);
    EXPECT_GT(explosion->lightRay->dash.offset, 0) << "still spinning under the white-out";
}

TEST_F(BossEndingExplosionTest, WithScreenShakeOffPlayFiresNoImpulse) {
    GameSettings::instance()->ScreenShakeOn = false;
    Start(&BossEndingExplosion::Play);
    // With the setting on, the impulse is already there at 0.25 s, so a second without one is a
    // fair test.
    StepSeconds(1);
    EXPECT_EQ(CurrentImpulse().sqrMagnitude(), 0);
}

TEST_F(BossEndingExplosionTest, HideResetsEverythingAndFadesOutAfterSixTenths) {
    Start(&BossEndingExplosion::Play);
    // 600 frames are about 9.4 s, enough for Play to finish and leave the overlay at full white.
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }, 600));
    Start(&BossEndingExplosion::Hide);
    StepFrames(1);
    EXPECT_EQ(CurrentImpulse().sqrMagnitude(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Scale(i), 0);
        EXPECT_FALSE(explosion->explosionSpheres[i]->gameObject()->activeSelf());
    }
    EXPECT_EQ(explosion->lightRay->dash.offset, 0);
    EXPECT_EQ(explosion->lightRay->dash.spacing, 1);
    // With the frame above this makes about 0.57 s, just before the fade begins at 0.6 s; the fade
    // then takes the remaining second of the 1.6 s.
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(explosion->canvasGroup->alpha, 1);
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }, 200));
    EXPECT_NEAR(Elapsed(), 1.6, 2.0 / 64);
    EXPECT_FLOAT_EQ(explosion->canvasGroup->alpha, 0);
}

TEST_F(BossEndingExplosionTest, HideWithoutPlayOnlyFadesTheOverlay) {
    // Starts from a half-faded overlay, so Hide must cope with spheres and a ray that were never
    // started and with an alpha other than 1.
    explosion->canvasGroup->alpha = 0.5f;
    Start(&BossEndingExplosion::Hide);
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }, 200));
    EXPECT_FLOAT_EQ(explosion->canvasGroup->alpha, 0);
}

TEST_F(BossEndingExplosionTest, APlayerResetOrPortalEntryClearsTheImpulsesAtOnce) {
    for (GameEvent event : {GameEvent::ResetPlayer, GameEvent::PlayerEnterExitPortal}) {
        explosion->Shake();
        StepFrames(1);
        ASSERT_GT(CurrentImpulse().sqrMagnitude(), 0);
        GameUtil::Dispatch(nullptr, event);
        // Checked with no frame stepped after the dispatch, so the clearing has to happen inside
        // the event handler.
        EXPECT_EQ(CurrentImpulse().sqrMagnitude(), 0) << static_cast<int>(event);
    }
}

TEST_F(BossEndingExplosionTest, DestroyingTheObjectEndsPlayEarlyAndClearsTheImpulses) {
    Start(&BossEndingExplosion::Play);
    StepSeconds(1);
    Destroy(explosion->gameObject());
    StepFrames(2);
    EXPECT_EQ(CurrentImpulse().sqrMagnitude(), 0);
    // A Play that had survived the destroy would have completed by now, 8 s after it began.
    StepSeconds(7);
    EXPECT_FALSE(ended) << "cancelled, not completed";
}

TEST_F(BossEndingExplosionTest, FollowingPlacesTheExplosionAtTheTargetUntilGivenNone) {
    Transform* target = GameObject::Create("Target")->transform();
    target->SetPosition({3, 4, 0});
    explosion->SetFollowTarget(target);
    StepFrames(1);
    EXPECT_EQ(explosion->transform()->position(), Vector3(3, 4, 0));
    explosion->SetFollowTarget(nullptr);
    // The target moves after being released, so a position still at (3, 4) shows that following
    // has stopped and the explosion stays where it was.
    target->SetPosition({5, 5, 0});
    StepFrames(1);
    EXPECT_FALSE(explosion->isFollowingTarget);
    EXPECT_EQ(explosion->transform()->position(), Vector3(3, 4, 0));
}

} // namespace
