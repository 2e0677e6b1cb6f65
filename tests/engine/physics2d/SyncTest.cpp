#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/EngineTest.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace engine;
using namespace engine::phys2d;

namespace {

// A grid of 1,000 half-unit boxes, one per cell of 40 × 25, plus a parent carrying three more.
class Sync2D : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 0; i < 1000; ++i) {
            auto* object = GameObject::Create("cell");
            object->transform()->SetPosition({float(i % 40), float(i / 40), 0});
            auto* box = object->AddComponent<BoxCollider2D>();
            box->SetSize({0.5f, 0.5f});
            boxes.push_back(box);
        }
        plain = GameObject::Create("plain");
        parent = GameObject::Create("parent");
        for (int i = 0; i < 3; ++i) {
            auto* child = GameObject::Create("child");
            child->transform()->SetParent(parent->transform());
            child->transform()->SetLocalPosition({float(i), 0, 0});
            auto* box = child->AddComponent<BoxCollider2D>();
            box->SetSize({0.5f, 0.5f});
            boxes.push_back(box);
        }
        parent->transform()->SetPosition({0.5f, 30, 0});
        Physics2D::SyncTransforms();
    }

    int64_t RebuiltBy(const std::function<void()>& step) {
        PhysicsWorld2D& world = PhysicsWorld2D::Get();
        const int64_t before = world.rebuildCount();
        step();
        std::array<Collider2D*, 4> found{};
        Physics2D::OverlapPoint({-100, -100}, LayerMask::Everything(), found);
        return world.rebuildCount() - before;
    }

    // What the world answers against what every box's live bounds say, over the whole field.
    void ExpectSameAsFullRebuild() {
        std::vector<Collider2D*> found(boxes.size() + 1);
        const int count = Physics2D::OverlapBox({20, 15}, {60, 50}, 0, LayerMask::Everything(), found);
        found.resize(size_t(count));
        std::vector<Collider2D*> expected;
        for (BoxCollider2D* box : boxes) {
            const Bounds bounds = box->bounds();
            if (bounds.max().x >= -10 && bounds.min().x <= 50 && bounds.max().y >= -10 &&
                bounds.min().y <= 40)
                expected.push_back(box);
        }
        EXPECT_EQ(found, expected);
        // And each box is found where it is now.
        for (BoxCollider2D* box : {boxes[0], boxes[500], boxes[1000], boxes[1002]}) {
            const Vector3 c = box->bounds().center;
            EXPECT_EQ(Physics2D::OverlapPoint({c.x, c.y}, LayerMask::Everything()), box);
        }
    }

    std::vector<BoxCollider2D*> boxes;
    GameObject* plain = nullptr;
    GameObject* parent = nullptr;
};

TEST_F(Sync2D, OnlyWhatMovedIsRebuilt) {
    EXPECT_EQ(RebuiltBy([] {}), 0);
    EXPECT_EQ(RebuiltBy([&] { boxes[500]->transform()->SetPosition({-5, -5, 0}); }), 1);
    ExpectSameAsFullRebuild();
    EXPECT_EQ(Physics2D::OverlapPoint({20, 12}, LayerMask::Everything()), nullptr) << "gone from its cell";
    EXPECT_EQ(RebuiltBy([&] { plain->transform()->SetPosition({3, 3, 0}); }), 0);
    ExpectSameAsFullRebuild();
    EXPECT_EQ(RebuiltBy([&] { parent->transform()->SetPosition({10.5f, 32, 0}); }), 3);
    ExpectSameAsFullRebuild();
    // Several moves of one collider between two queries rebuild it once; a shape change counts too.
    EXPECT_EQ(RebuiltBy([&] {
                  boxes[7]->transform()->SetPosition({45, 0, 0});
                  boxes[7]->transform()->SetPosition({46, 0, 0});
                  boxes[8]->SetSize({0.75f, 0.75f});
              }),
              2);
    ExpectSameAsFullRebuild();
    // A collider moved to a new parent follows that parent.
    EXPECT_EQ(RebuiltBy([&] { boxes[9]->transform()->SetParent(parent->transform(), false); }), 1);
    EXPECT_EQ(RebuiltBy([&] { parent->transform()->SetPosition({12.5f, 33, 0}); }), 4);
    ExpectSameAsFullRebuild();
}

// A body added or removed among a thousand static colliders looks up only the colliders that can
// have it as their nearest: those on its object and below.
TEST_F(Sync2D, ABodyComingOrGoingLooksUpOnlyTheCollidersBelowIt) {
    Rigidbody2D* body = nullptr;
    EXPECT_EQ(RebuiltBy([&] { body = parent->AddComponent<Rigidbody2D>(); }), 3);
    EXPECT_EQ(RebuiltBy([&] { DestroyImmediate(body); }), 3);
    EXPECT_EQ(RebuiltBy([&] { body = plain->AddComponent<Rigidbody2D>(); }), 0);
    EXPECT_EQ(RebuiltBy([&] { DestroyImmediate(body); }), 0);
    EXPECT_EQ(RebuiltBy([&] { body = boxes[500]->gameObject()->AddComponent<Rigidbody2D>(); }), 1);
    ExpectSameAsFullRebuild();
}

TEST_F(Sync2D, SyncTransformsBringsMovesInWithoutAQuery) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    parent->transform()->SetPosition({0.5f, -20, 0});
    const int64_t before = world.rebuildCount();
    Physics2D::SyncTransforms();
    EXPECT_EQ(world.rebuildCount() - before, 3);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, -20}, LayerMask::Everything()), boxes[1000]);
}

TEST_F(Sync2D, CircleBoundsFollowTheLargerScale) {
    auto* object = GameObject::Create("ring");
    object->transform()->SetPosition({2, 3, 4});
    object->transform()->SetLocalScale({-0.5f, 2, 1});
    auto* circle = object->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.75f);
    circle->SetOffset({1, 0});
    const Bounds bounds = circle->bounds();
    // The offset is scaled with the object: the centre sits at 2 − 0.5.
    EXPECT_NEAR(bounds.center.x, 1.5f, 1e-6f);
    EXPECT_NEAR(bounds.center.y, 3, 1e-6f);
    EXPECT_NEAR(bounds.center.z, 4, 1e-6f);
    EXPECT_NEAR(bounds.extents.x, 1.5f, 1e-6f);
    EXPECT_NEAR(bounds.extents.y, 1.5f, 1e-6f);
    EXPECT_EQ(bounds.extents.z, 0);
    const Collider2D& base = *circle;
    EXPECT_NEAR(base.bounds().extents.x, 1.5f, 1e-6f) << "bounds() answers through the base";
}

// The broad phase's boxes: stretched ahead of a collider that moves a little each sync, so that it
// keeps its leaf over a few frames; not after a jump, where the box would stay that long at rest.
TEST_F(Sync2D, StepsStretchTheBroadPhaseBoxAheadAndJumpsDoNot) {
    Transform* at = plain->transform();
    BoxCollider2D* mover = plain->AddComponent<BoxCollider2D>();
    mover->SetSize({1, 1});
    at->SetPosition({100, 100, 0});
    Physics2D::SyncTransforms();
    // Whether the tree's box of `mover` reaches a thin slice `ahead` of its right edge.
    auto reaches = [&](float ahead) {
        const float edge = mover->bounds().max().x;
        b2AABB slice;
        slice.lowerBound = b2Vec2(edge + ahead, mover->bounds().center.y - 0.1f);
        slice.upperBound = b2Vec2(edge + ahead + 0.01f, mover->bounds().center.y + 0.1f);
        struct Collect {
            const b2DynamicTree* tree;
            const Collider2D* wanted;
            bool found = false;
            bool QueryCallback(int32 id) {
                found = found || tree->GetUserData(id) == wanted;
                return true;
            }
        } collect{&PhysicsWorld2D::Get().tree(), mover};
        PhysicsWorld2D::Get().tree().Query(&collect, slice);
        return collect.found;
    };
    for (int frame = 1; frame <= 4; ++frame) {
        at->SetPosition({100 + 0.15f * float(frame), 100, 0});
        Physics2D::SyncTransforms();
    }
    EXPECT_TRUE(reaches(0.3f)) << "a steady step of 0.15 is taken ahead, beyond the tree's own margin";
    at->SetPosition({200, 100, 0});
    Physics2D::SyncTransforms();
    EXPECT_FALSE(reaches(0.3f)) << "a jump of 100 stretches nothing";
    at->SetPosition({100, 100, 0});
    Physics2D::SyncTransforms();
    EXPECT_FALSE(reaches(0.3f)) << "nor does one back";
    EXPECT_EQ(Physics2D::OverlapPoint({100, 100}, LayerMask::Everything()), mover);
}

} // namespace
