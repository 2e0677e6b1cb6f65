/*
 * Checks components that store, create or lay out transforms: one saves and restores an object's
 * own values, one keeps a given number of children, and one spreads such children along a spline.
 * The last builds on the second, which is why both sit on the same holder. Removed children and
 * new layouts are read after a frame step, since they need not be in place right after the call.
 */
#include "DrumelRunTime/InstantiateChildren.h"
#include "DrumelRunTime/PlaceOnSpline.h"
#include "DrumelRunTime/TransformSaver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Compares by component, so a failure names the axis that is off.
void ExpectNearVector(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ChildPlacementTest : public engine::testing::EngineTest {
protected:
    std::shared_ptr<Template> Coin() {
        Template::Register("Tests/Coin", "coin", [](GameObject&) {});
        return Template::Load("Tests/Coin");
    }
};

TEST_F(ChildPlacementTest, TransformSaverRestoresLocalOrWorldValues) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = GameObject::Create("box", parent->transform());
    object->transform()->SetLocalPosition({1, 2, 0});
    object->transform()->SetLocalScale({2, 2, 2});
    // Nothing calls Save before the first Load, so the values restored there are those the object
    // had when the saver was added.
    auto* saver = object->AddComponent<TransformSaver>();
    saver->types = TransformSaver::Type(TransformSaver::Position | TransformSaver::Scale);
    // Moving the parent changes the world position only. The saved local position must come back
    // unchanged.
    parent->transform()->SetPosition({10, 0, 0});
    object->transform()->SetLocalPosition({5, 5, 5});
    object->transform()->SetLocalScale({1, 1, 1});
    saver->Load();
    ExpectNearVector(object->transform()->localPosition(), {1, 2, 0});
    ExpectNearVector(object->transform()->localScale(), {2, 2, 2});

    saver->local = false;
    saver->types = TransformSaver::Position;
    // The same stored numbers are now applied as a world position. With the parent at x = 10 the
    // local x becomes -9.
    saver->Load();
    ExpectNearVector(object->transform()->position(), {1, 2, 0});
    saver->Save();
    // This drags the object to world x = -9, and the Load after it has to bring it back to 1.
    parent->transform()->SetPosition({0, 0, 0});
    saver->Load();
    ExpectNearVector(object->transform()->position(), {1, 2, 0});
}

TEST_F(ChildPlacementTest, InstantiateChildrenKeepsTheCount) {
    GameObject* holder = GameObject::Create("holder");
    auto* children = holder->AddComponent<InstantiateChildren>();
    // Without a prefab there is nothing to copy, so the count is accepted but no child appears.
    children->SetCount(5);
    EXPECT_EQ(holder->transform()->childCount(), 0);
    children->prefab = Coin();
    children->validating = true;
    children->SetCount(5);
    EXPECT_EQ(holder->transform()->childCount(), 5);
    EXPECT_FALSE(children->validating);
    Transform* third = holder->transform()->GetChild(2);
    children->SetCount(3);
    // Surplus children are gone after the frame step. They are taken from the end, so the third
    // child is still the same object.
    StepFrames(1);
    ASSERT_EQ(holder->transform()->childCount(), 3);
    EXPECT_EQ(holder->transform()->GetChild(2), third);
}

// The z parts of count and gap run along the path, here the world's x axis. Three children on a
// length of 4 leave two gaps of 2, and two rows of three make six children. Child 4, for example,
// is second in the second row, at (2, 1, 0).
TEST_F(ChildPlacementTest, PlaceOnSplineLaysRowsAlongTheSpline) {
    GameObject* holder = GameObject::Create("holder");
    auto* path = holder->AddComponent<Spline>();
    path->SetPoints({{0, 0, 0}, {4, 0, 0}});
    auto* follower = holder->AddComponent<SplineFollower>();
    follower->spline = path;
    follower->follow = false;
    auto* children = holder->AddComponent<InstantiateChildren>();
    children->prefab = Coin();
    auto* place = holder->AddComponent<PlaceOnSpline>();
    // Rounded half to even before the gap is divided: 2.5 makes 2 rows, 2.6 makes 3 children along.
    place->count = {0.4f, 2.5f, 2.6f};
    StepFrames(1);
    // 0.4 rounds to 0 but is raised to 1, as no direction may have a count below one.
    ExpectNearVector(place->count, {1, 2, 3});
    EXPECT_NEAR(place->gap.z, 2.0f, 1e-3f);
    ASSERT_EQ(holder->transform()->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Vector3 expected(2.0f * float(i % 3), i < 3 ? 0.0f : 1.0f, 0.0f);
        ExpectNearVector(holder->transform()->GetChild(i)->position(), expected);
        EXPECT_NEAR(place->GetChildGap(i).y, i < 3 ? 0.0f : 1.0f, 1e-6f);
    }
    // Child 2 is the last of its row: 2 gaps of 2 on a length of 4 give 1.0, the end of the
    // spline.
    EXPECT_NEAR(place->GetChildPercent(2), 1.0, 1e-3);

    place->fillSpline = false;
    place->gapVec3 = {1, 1, 1};
    place->count = {1, 1, 1};
    // With fillSpline off, the gap comes from gapVec3 instead of the spline's length.
    place->OnValidate();
    EXPECT_NEAR(place->gap.z, 1.0f, 1e-6f);
    StepFrames(1);
    EXPECT_EQ(holder->transform()->childCount(), 1);
}

} // namespace
