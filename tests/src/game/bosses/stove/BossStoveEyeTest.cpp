#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/bosses/stove/BossStoveEye.h"

#include <cmath>
#include <memory>

using namespace engine;

namespace {

class StoveFace : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* object = GameObject::Create("Stove Eye");
        auto* root = GameObject::Create("Rotation Root");
        root->transform()->SetParent(object->transform(), false);
        eye = object->AddComponent<BossStoveEye>();
        eye->rotationRoot = root->transform();
        eye->faceMat = std::make_shared<Material>();
        eye->unactiveFace = 0.1f;
        eye->activeFace = 0.5f;
        eye->stuntFace = 0.7f;
        eye->hurtFace = 0.9f;
        cat = GameObject::Create("Cat")->transform();
        eye->playerZuriTF = cat;
        StepFrames(1);
    }
    float Face() const { return eye->faceMat->GetFloat("_Face"); }
    Vector3 Forward() const { return eye->rotationRoot.Get()->forward(); }

    BossStoveEye* eye = nullptr;
    Transform* cat = nullptr;
};

// Ease-out back with overshoot 3 passes the target before it settles on it.
TEST_F(StoveFace, ExpressionOvershootsThenSettles) {
    eye->TweenFace(0.5f);
    float peak = 0;
    for (int i = 0; i < 26; ++i) {
        StepFrames(1);
        peak = std::max(peak, Face());
    }
    EXPECT_GT(peak, 0.6f);
    EXPECT_FLOAT_EQ(Face(), 0.5f);
}

// A new expression takes over from the scrolled value reached, and the scroll ends.
TEST_F(StoveFace, ExpressionTakesOverFromTheScroll) {
    eye->ScrollingFace();
    StepFrames(48);
    const float reached = Face();
    EXPECT_NEAR(reached, 0.75f, 0.02f);
    eye->TweenHurtFace();
    StepFrames(1);
    EXPECT_NEAR(Face(), reached, 0.1f) << "no jump back to 0";
    StepFrames(64);
    EXPECT_FLOAT_EQ(Face(), 0.9f) << "the scroll is gone";
}

// Tired and scrolling faces stop following and look down at once; the active face follows the cat
// in the plane perpendicular to the world forward axis.
TEST_F(StoveFace, TiredAndScrollingLookDownAtOnceActiveFollowsTheCat) {
    cat->SetPosition({10, 0, 4});
    eye->TweenActiveFace();
    StepFrames(1);
    EXPECT_TRUE(eye->shouldFollowPlayer);
    EXPECT_NEAR(Forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Forward().z, 0.0f, 1e-4f) << "the depth offset is projected away";
    for (auto look : {&BossStoveEye::TweenTireFace, &BossStoveEye::ScrollingFace}) {
        eye->TweenActiveFace();
        StepFrames(1);
        (eye->*look)();
        EXPECT_FALSE(eye->shouldFollowPlayer);
        EXPECT_NEAR(Forward().y, -1.0f, 1e-4f) << "before any frame";
        StepFrames(1);
        EXPECT_NEAR(Forward().y, -1.0f, 1e-4f);
    }
}

// The cat straight in line along the forward axis gives no direction: the face keeps its rotation.
TEST_F(StoveFace, ZeroLookVectorKeepsThePreviousRotation) {
    cat->SetPosition({-3, 4, 0});
    eye->TweenActiveFace();
    StepFrames(1);
    const Quaternion before = eye->rotationRoot.Get()->rotation();
    cat->SetPosition({0, 0, 6});
    StepFrames(1);
    const Quaternion after = eye->rotationRoot.Get()->rotation();
    EXPECT_FALSE(std::isnan(after.x) || std::isnan(after.w));
    EXPECT_NEAR(Quaternion::Dot(before, after), 1.0f, 1e-5f);
}

} // namespace
