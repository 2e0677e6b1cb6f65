// The ring on its own: the arcs measured from its facing, a zero facing that leaves it unturned, the
// radius tween, and the hit's timeline (the weak arc's flight, the solid arc closing, both fading, the
// ring gone at the weak fade's end).

#include "game/hub/minigames/rings/VeskThreat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Disc.h"
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kRad = 0.017453292f;

class VeskThreatTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VeskThreat::RegisterTemplate();
        GameObject* object = Instantiate(*Template::Load(VeskThreat::kTemplatePath));
        object->SetActive(true);
        ring = object->GetComponent<VeskThreat>();
        ref = object;
    }
    Disc* Solid() { return ring->threatPart.Get(); }
    Disc* Weak() { return ring->weaknessPart.Get(); }

    VeskThreat* ring = nullptr;
    Ref<GameObject> ref;
};

TEST_F(VeskThreatTest, TheOpeningIsCentredOnTheFacingAndTheSolidArcTakesTheRest) {
    ring->SetThreatAngle(30);
    // Disc angles run from +x; the facing is local up, a quarter turn on.
    EXPECT_NEAR(Weak()->angRadiansStart, 60 * kRad, 1e-5f);
    EXPECT_NEAR(Weak()->angRadiansEnd, 120 * kRad, 1e-5f);
    EXPECT_NEAR(Solid()->angRadiansStart, (90 + 330) * kRad, 1e-4f);
    EXPECT_NEAR(Solid()->angRadiansEnd, 120 * kRad, 1e-5f);
    EXPECT_NEAR(std::fabs(Solid()->angRadiansEnd - Solid()->angRadiansStart), 300 * kRad, 1e-4f);
    ring->SetRadius(4);
    EXPECT_FLOAT_EQ(Solid()->radius, 4);
    EXPECT_FLOAT_EQ(Weak()->radius, 4);
    EXPECT_FLOAT_EQ(ring->Radius(), 4);
}

TEST_F(VeskThreatTest, FacingTurnsUpOntoTheDirectionAndAZeroOneLeavesTheRingUnturned) {
    ring->SetFacing({1, 0, 0});
    EXPECT_NEAR(ring->transform()->up().x, 1, 1e-5f);
    EXPECT_NEAR(ring->transform()->forward().z, 1, 1e-5f);
    ring->SetFacing({0, 0, 0});
    const Vector3 up = ring->transform()->up();
    EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
    EXPECT_NEAR(up.x, 1, 1e-5f) << "kept as it was";
}

TEST_F(VeskThreatTest, TheRadiusTweenRunsFromTheRadiusNowToItsTarget) {
    ring->SetRadius(10);
    ring->TweenRadius(1).SetTime(3).SetEase(Easing::Linear);
    StepSeconds(1.5);
    EXPECT_NEAR(ring->Radius(), 5.5f, 0.2f);
    ring->Stop();
    const float stopped = ring->Radius();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(ring->Radius(), stopped);
}

TEST_F(VeskThreatTest, AHitFlingsTheOpeningClosesTheRingFadesItAndDestroysIt) {
    ring->SetThreatAngle(40);
    ring->SetRadius(6);
    ring->TweenRadius(1).SetTime(3);
    ring->Hit();
    Transform* weak = Weak()->transform();
    EXPECT_FLOAT_EQ(weak->localPosition().y, 2.5f);
    EXPECT_FLOAT_EQ(ring->solidAngle(), 40 + 140 * 0.2f);
    EXPECT_FALSE(ring->raidusTween.isTweening());
    // 1/64 s frames: 0.2 s is 13 frames and a bit, 0.5 s is 32, 1 s is 64.
    StepFrames(14);
    EXPECT_NEAR(weak->localPosition().y, 2.5f + VeskThreat::kHitWeakRise, 1e-3f);
    StepFrames(32 - 14 + 1);
    EXPECT_NEAR(ring->solidAngle(), 180, 1e-3f);
    EXPECT_GT(Solid()->color.a, 0.9f) << "the fade has only just begun";
    StepFrames(16);
    EXPECT_GT(Solid()->color.a, 0.1f);
    EXPECT_LT(Solid()->color.a, 0.9f);
    EXPECT_GT(Weak()->color.a, 0.1f);
    StepFrames(62 - 49);
    EXPECT_TRUE(ref) << "still fading";
    StepFrames(4);
    EXPECT_FALSE(ref) << "gone with the weak arc's fade";
}

} // namespace
