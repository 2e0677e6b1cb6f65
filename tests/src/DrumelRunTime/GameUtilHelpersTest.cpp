/*
 * Checks the static helpers of GameUtil against hand-worked values: ranges, rotation, colour,
 * gradients, transforms, random picks, time scale, screen points, pointer queries and spins. Pure
 * functions are called directly, while helpers that act on objects get a small scene built inside
 * the test. Where a result depends on the frame loop, such as deferred destruction, UI layout,
 * input or tweens, the test first advances it with StepFrames or StepSeconds and only then reads
 * the outcome. Camera and UI tests also choose a 200 by 100 null render target first, since their
 * expected pixels derive from that size.
 */
#include "DrumelRunTime/GameUtil.h"
#include "engine/math/Gradient.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

#include <cmath>
#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

class GameUtilHelpers : public engine::testing::EngineTest {};

TEST_F(GameUtilHelpers, RangesAndStrictTests) {
    // A range of zero width has no meaningful fraction, as (5 - 2) / (2 - 2) divides by zero, so
    // the answer is pinned to 0.
    EXPECT_EQ(GameUtil::InverseLerp({2, 2}, 5), 0.0f);
    EXPECT_EQ(GameUtil::InverseLerp({0, 10}, 15), 1.0f);
    EXPECT_EQ(GameUtil::Remap({0, 10}, 5, {100, 200}), 150.0f);
    EXPECT_EQ(GameUtil::Remap({0, 10}, 50, {100, 200}), 200.0f) << "clamped into the target range";
    EXPECT_EQ(GameUtil::Clamp({1, 3}, 5), 3.0f);
    // The factor is held to 0..1 before interpolating: 2 becomes 1 and gives 3, where an unclamped
    // lerp would give 1 + 2 * 2 = 5.
    EXPECT_EQ(GameUtil::ClampLerp({1, 3}, 2), 3.0f);
    // Both range tests exclude their limits. 1 sits on the lower bound and fails, and below a
    // distance of exactly 0.5 is not near for a tolerance of 0.5.
    EXPECT_FALSE(GameUtil::InRangeX(1, 1, 2));
    EXPECT_TRUE(GameUtil::InRangeX(1.5f, 1, 2));
    EXPECT_FALSE(GameUtil::IsNear(1, 1.5f, 0.5f));
    EXPECT_TRUE(GameUtil::IsNear(1, 1.4f, 0.5f));
}

TEST_F(GameUtilHelpers, RotateAxisTable) {
    struct Case {
        Vector3 direction;
        Vector3 expected; // (1, 0, 0) turned by 90 degrees
    };
    const Case cases[] = {
        {Vector3::up(), {0, 1, 0}},      // about forward
        {Vector3::down(), {0, -1, 0}},   // about back
        {Vector3::right(), {0, 0, -1}},  // about up
        {Vector3::left(), {0, 0, 1}},    // about down
        {Vector3::forward(), {1, 0, 0}}, // about right: x stays
        {{0.3f, 0.3f, 0}, {1, 0, 0}},    // anything else turns about right
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameUtil::Rotate(Vector3::right(), c.direction, 90), c.expected)
            << c.direction.x << "," << c.direction.y << "," << c.direction.z;
    // The x axis cannot show a turn about right because it lies on that axis. Turning y into z
    // proves that the fallback direction does rotate.
    EXPECT_EQ(GameUtil::Rotate({0, 1, 0}, {0.3f, 0.3f, 0}, 90), (Vector3{0, 0, 1}));
    Vector2 turned = GameUtil::Rotate(Vector2{1, 0}, 90);
    // The 2D form turns counterclockwise, (1, 0) to (0, 1). A tolerance is needed because the
    // cosine of 90 degrees does not come out as exactly 0 in floating point.
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
}

TEST_F(GameUtilHelpers, CircleFormsKeepExactZeros) {
    // The points are random, so many draws are taken. The coordinate off the plane must be exactly
    // 0, while the squared length may pass 2 * 2 = 4 by a little rounding.
    for (int i = 0; i < 500; ++i) {
        Vector3 xz = GameUtil::RandomInCircleXZ(2);
        Vector3 yz = GameUtil::RandomInCircleYZ(2);
        Vector3 xy = GameUtil::RandomInCircleXY(2);
        ASSERT_EQ(xz.y, 0.0f);
        ASSERT_EQ(yz.x, 0.0f);
        ASSERT_EQ(xy.z, 0.0f);
        ASSERT_LE(xz.sqrMagnitude(), 4.0001f);
    }
}

TEST_F(GameUtilHelpers, NegetiveIsOpaqueOppositeHue) {
    // Pure red lies opposite cyan on the hue circle, and the input alpha of 0.5 is replaced by 1.
    Color result = GameUtil::Negetive({1, 0, 0, 0.5f});
    EXPECT_EQ(result.a, 1.0f);
    EXPECT_EQ(result, (Color{0, 1, 1, 1}));
}

TEST_F(GameUtilHelpers, GradientKeysReadAndWrittenWhole) {
    Gradient gradient;
    gradient.SetColorKeys({{Color::red(), 0}, {Color::green(), 0.5f}, {Color::blue(), 1}});
    EXPECT_EQ(GameUtil::GetStart(gradient), Color::red());
    EXPECT_EQ(GameUtil::GetEnd(gradient), Color::blue());
    // The last key and the middle key are changed in turn, leaving red at 0, black at 0.5 and
    // white at 1. Evaluating at the key times shows that each write reached the gradient without
    // losing the other.
    GameUtil::SetEnd(gradient, Color::white());
    GameUtil::SetColor(gradient, 1, Color::black());
    EXPECT_EQ(gradient.Evaluate(1), Color::white());
    EXPECT_EQ(gradient.Evaluate(0.5f), Color::black());
    // With three keys the valid indices are 0 to 2.
    EXPECT_THROW(GameUtil::GetColor(gradient, 3), std::out_of_range);
}

TEST_F(GameUtilHelpers, QuaternionSmoothDamp) {
    // The velocity is in-out state that SmoothDamp updates, so each independent run below starts
    // with its own zeroed one.
    Quaternion velocity{0, 0, 0, 0};
    Quaternion from = Quaternion::identity();
    Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::ExactlyEquals(
        GameUtil::SmoothDamp(from, target, velocity, 0.1f, Mathf::Infinity, 0.0f), from))
        << "a frame time below denorm_min leaves the rotation";
    Quaternion moved = GameUtil::SmoothDamp(from, target, velocity, 0.1f, Mathf::Infinity, 1.0f / 64);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(moved, moved)), 1.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Dot(moved, velocity), 0.0f, 1e-5f) << "no velocity along the result";
    // A quaternion and its negation describe the same rotation. Damping towards the raw negated
    // components would take the long way round, so the result must match the run towards the plain
    // target.
    Quaternion negated{-target.x, -target.y, -target.z, -target.w};
    Quaternion v2{0, 0, 0, 0};
    Quaternion viaNegated = GameUtil::SmoothDamp(from, negated, v2, 0.1f, Mathf::Infinity, 1.0f / 64);
    EXPECT_EQ(viaNegated, moved) << "the shorter way";

    // A quaternion of length 0 cannot be normalised without dividing by zero. Both the result and
    // the velocity have to stay exactly zero instead of turning into NaN.
    Quaternion zero{0, 0, 0, 0};
    Quaternion zv{0, 0, 0, 0};
    Quaternion kept = GameUtil::SmoothDamp(zero, zero, zv, 0.1f, Mathf::Infinity, 1.0f / 64);
    EXPECT_FALSE(std::isnan(kept.x) || std::isnan(kept.w) || std::isnan(zv.x) || std::isnan(zv.w));
    EXPECT_TRUE(Quaternion::ExactlyEquals(kept, zero));
    EXPECT_TRUE(Quaternion::ExactlyEquals(zv, (Quaternion{0, 0, 0, 0})));
}

TEST_F(GameUtilHelpers, TransformPlacement) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* child = GameObject::Create("child");
    GameUtil::SetAsChild(child, parent->transform());
    // The child started at the world origin and now sits on its parent, so its local offset is
    // zero and its old world position is not kept.
    EXPECT_EQ(child->transform()->position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(GameUtil::ToLocalPos(child->transform(), {12, 1, 0}), (Vector3{2, 1, 0}));

    TransformData data = GameUtil::Copy(child->transform());
    child->transform()->SetLocalPosition({5, 5, 5});
    child->transform()->SetLocalScale({2, 2, 2});
    // Position and scale are both changed after the copy, so the restore has to bring back each of
    // them.
    GameUtil::RestoreLocal(child->transform(), data);
    EXPECT_EQ(child->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(child->transform()->localScale(), Vector3::one());

    Transform* t = child->transform();
    t->SetLocalPosition({3, 3, 3});
    t->SetLocalScale({0, 1, 1});
    // Each axis moves by pivot + (position - pivot) * new scale / old scale. For y that is 1 + (3
    // - 1) * 2 / 1 = 5; for x the ratio would divide by 0.
    GameUtil::ScaleAround(t, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(t->localPosition(), (Vector3{3, 5, 5})) << "an axis of old scale 0 keeps its position";
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
    // Here the factors multiply the current scale: 2 * 0.5 = 1. The offsets from the pivot halve
    // too, so x goes to 1 + (3 - 1) * 0.5 = 2 and y to 1 + (5 - 1) * 0.5 = 3.
    GameUtil::ScaleAroundRelative(t, {1, 1, 1}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(t->localPosition(), (Vector3{2, 3, 3}));
    EXPECT_EQ(t->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(GameUtilHelpers, RandomRotationKeepsScale) {
    Transform* t = GameObject::Create("spun")->transform();
    t->SetLocalScale({2, 3, 4});
    for (int i = 0; i < 300; ++i) {
        GameUtil::RandomRotation(t, {1, 2, 3});
        // The scale is compared after each random turn, so even a small drift that builds up over
        // the 300 rounds would show. The squared length near 1 keeps the rotation a unit
        // quaternion.
        ASSERT_EQ(t->lossyScale(), (Vector3{2, 3, 4}));
        Quaternion q = t->rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-4f);
    }
}

TEST_F(GameUtilHelpers, DestroyAllChildrenIsDeferred) {
    Transform* parent = GameObject::Create("parent")->transform();
    // A parent without children must be accepted as well.
    GameUtil::DestroyAllChildren(parent);
    for (int i = 0; i < 3; ++i)
        GameObject::Create("c", parent);
    GameUtil::DestroyAllChildren(parent);
    EXPECT_EQ(parent->childCount(), 3) << "still there until the frame's deferred destruction";
    StepFrames(1);
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(GameUtilHelpers, RandomPicksAndUids) {
    std::vector<int> empty;
    EXPECT_THROW(GameUtil::Random(empty), std::invalid_argument);
    std::vector<int> items{4, 5, 6};
    bool seen[3] = {};
    // Subtracting 4 maps the items 4, 5 and 6 to slots 0 to 2. A hundred draws make missing one of
    // them practically impossible, so a range that leaves out the last item would be noticed.
    for (int i = 0; i < 100; ++i)
        seen[GameUtil::Random(items) - 4] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    Random::InitState(7);
    int32_t a = GameUtil::GenerateUID();
    // Seeding again with the same number rewinds the generator, so the next UID must repeat.
    Random::InitState(7);
    EXPECT_EQ(GameUtil::GenerateUID(), a) << "from the run's seeded generator";
    EXPECT_TRUE(GameUtil::IsMobilePlatform());
}

TEST_F(GameUtilHelpers, PauseThenResumeOfPhysicsTimeRunsOn) {
    Time::SetTimeScale(0);
    GameUtil::UpdatePhysicsTimeScale();
    StepFrames(4);
    Time::SetTimeScale(1);
    // The helper has already run once at scale 0, and the fixed step must still return to 0.02.
    // Frames count during the pause too, hence 4 + 4 = 8 at the end.
    GameUtil::UpdatePhysicsTimeScale();
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f, 1e-7f);
    StepFrames(4);
    EXPECT_EQ(Time::frameCount(), 8);
}

TEST_F(GameUtilHelpers, WorldToScreenPoint) {
    // The error has to be announced before the call that logs it. Without a camera the helper
    // answers zero.
    ExpectError("no main camera");
    EXPECT_EQ(GameUtil::WorldToScreenPoint({1, 2, 3}), Vector3::zero());
    RenderSystem::Get().UseNull(200, 100);
    GameObject* go = GameObject::Create("cam");
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic = true;
    go->transform()->SetPosition({0, 0, -10});
    // The origin lies on the camera's axis, so it lands in the middle of 200 by 100, at (100, 50).
    // The z value is the distance from the camera, 0 - (-10) = 10.
    Vector3 p = GameUtil::WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
    EXPECT_NEAR(p.z, 10, 1e-3);
    Vector3 right = camera->WorldToViewportPoint({1, 0, 0});
    // Mirroring flips x within the width: a viewport x of v becomes (1 - v) * 200.
    Vector3 mirrored = GameUtil::WorldToScreenPoint({1, 0, 0}, true);
    EXPECT_NEAR(mirrored.x, (1 - right.x) * 200, 1e-3);
}

TEST_F(GameUtilHelpers, PointerOverUi) {
    RenderSystem::Get().UseNull(200, 100);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<ui::Canvas>();
    GameObject* button = GameObject::Create("Button", canvasObject->transform());
    button->AddComponent<ui::Image>();
    auto* rect = button->GetComponent<ui::RectTransform>();
    GameUtil::SetSize(rect, 40, 20);
    EXPECT_EQ(rect->sizeDelta, (Vector2{40, 20}));
    // The size is stored at once, but the laid-out width is read after a frame.
    StepFrames(1);
    EXPECT_EQ(GameUtil::GetWidth(rect), 40.0f);
    Vector2 centre{100, 50};
    EXPECT_TRUE(GameUtil::ContainPoint(rect, centre));
    SetMouse({5, 5});
    StepFrames(1);
    EXPECT_FALSE(GameUtil::IsPointerOverUI());
    // The mouse stays at (5, 5), off the button, so only the touch can produce this hit.
    SetTouches({{1, centre}});
    StepFrames(1);
    EXPECT_TRUE(GameUtil::IsPointerOverGameObject()) << "a touch over the UI counts";
    // Touches are cleared so that the next hit comes from the mouse alone.
    SetTouches({});
    SetMouse(centre);
    StepFrames(1);
    EXPECT_TRUE(GameUtil::IsPointerOverUI());
    EXPECT_TRUE(GameUtil::ContainMousePos(rect));
    GameUtil::PrintPointerOverUI();
    EXPECT_FALSE(HasLog("Button")) << "only in a frame where the left button went down";
    SetMouseButton(0, true);
    StepFrames(1);
    GameUtil::PrintPointerOverUI();
    EXPECT_EQ(CountLogs("Button"), 1);
}

TEST_F(GameUtilHelpers, SpinsTurnInPointEightSeconds) {
    Transform* t = GameObject::Create("spin")->transform();
    // A quarter turn is 0.25 * 360 = 90 degrees. The extra frame after 0.8 seconds lets the tween
    // reach its end value before the comparison.
    GameUtil::SpinY(t, 0.25f);
    StepSeconds(0.8);
    StepFrames(1);
    EXPECT_EQ(t->rotation(), Quaternion::Euler(0, 90, 0));
    Transform* endless = GameObject::Create("endless")->transform();
    Tween& tween = GameUtil::AutoSpinZ(endless, 1);
    EXPECT_EQ(tween.easing(), Easing::Linear);
    // The id is copied out now so that the later check asks the engine by number and does not
    // touch the tween reference after three seconds of updates.
    int32_t id = tween.id();
    StepSeconds(3);
    EXPECT_TRUE(TweenEngine::Get().IsTweening(id));
}

} // namespace
