#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::phys2d;

namespace {

// A floor (20 × 1, top at y = 0), a wall (1 × 4, left face at x = 3) and a post (1 × 1) standing
// on the floor 2 units right of a unit box resting on it.
class CastStart : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        floor = Box("floor", {0, -0.5f}, {20, 1});
        wall = Box("wall", {3.5f, 10}, {1, 4});
    }
    static BoxCollider2D* Box(const char* name, Vector2 at, Vector2 size) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({at.x, at.y, 0});
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    static std::string Names(std::span<const RaycastHit2D> hits) {
        std::string out;
        for (const RaycastHit2D& hit : hits)
            out += (out.empty() ? "" : " ") + hit.collider->gameObject()->name;
        return out;
    }
    BoxCollider2D *floor = nullptr, *wall = nullptr;
};

const LayerMask kAll = LayerMask::Everything();

TEST_F(CastStart, TouchingCountsOnlyWhenMovingIntoIt) {
    enum Kind { Ray, BoxCast, CircleCast };
    struct Case {
        const char* name;
        Kind kind;
        Vector2 origin;
        Vector2 direction;
        // The first hit ("" for none), its distance and normal.
        const char* first;
        float distance;
        Vector2 normal;
    };
    // Box and circle casts use a unit box and a radius-0.5 circle, so an origin at y = 0.5 rests
    // exactly on the floor and one at y = 0.49 is sunk 0.01 into it.
    const Case cases[] = {
        {"box resting, up", BoxCast, {0, 0.5f}, {0, 1}, "", 0, {}},
        {"box resting, sideways", BoxCast, {0, 0.5f}, {1, 0}, "", 0, {}},
        {"box resting, down", BoxCast, {0, 0.5f}, {0, -1}, "floor", 0, {0, 1}},
        {"box resting, down and sideways", BoxCast, {0, 0.5f}, {1, -1}, "floor", 0, {0, 1}},
        {"circle resting, sideways", CircleCast, {0, 0.5f}, {-1, 0}, "", 0, {}},
        {"circle resting, down", CircleCast, {0, 0.5f}, {0, -1}, "floor", 0, {0, 1}},
        {"ray on the floor, sideways", Ray, {0, 0}, {1, 0}, "", 0, {}},
        {"ray on the floor, down", Ray, {0, 0}, {0, -1}, "floor", 0, {0, 1}},
        {"box sunk, up", BoxCast, {0, 0.49f}, {0, 1}, "floor", 0, {0, -1}},
        {"box sunk, sideways", BoxCast, {0, 0.49f}, {1, 0}, "floor", 0, {-1, 0}},
        {"box sunk, down", BoxCast, {0, 0.49f}, {0, -1}, "floor", 0, {0, 1}},
        {"circle sunk, sideways", CircleCast, {0, 0.49f}, {1, 0}, "floor", 0, {-1, 0}},
        {"ray sunk, sideways", Ray, {0, -0.01f}, {1, 0}, "floor", 0, {-1, 0}},
        {"ray on the wall's face, into it", Ray, {3, 10}, {1, 0}, "wall", 0, {-1, 0}},
        {"ray on the wall's face, away", Ray, {3, 10}, {-1, 0}, "", 0, {}},
        {"ray on the wall's face, along it", Ray, {3, 10}, {0, 1}, "", 0, {}},
        {"ray 5e-5 off the face, into it", Ray, {2.99995f, 10}, {1, 0}, "wall", 0, {-1, 0}},
        {"ray off the face, into it", Ray, {1, 10}, {1, 0}, "wall", 2, {-1, 0}},
        {"box beside the wall, into it", BoxCast, {2.5f, 10}, {1, 0}, "wall", 0, {-1, 0}},
        {"box beside the wall, away", BoxCast, {2.5f, 10}, {-1, 0}, "", 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::array<RaycastHit2D, 4> hits;
        int count = 0;
        if (test.kind == Ray)
            count = Physics2D::Raycast(test.origin, test.direction, 5, kAll, hits);
        else if (test.kind == BoxCast)
            count = Physics2D::BoxCast(test.origin, {1, 1}, 0, test.direction, 5, kAll, hits);
        else
            count = Physics2D::CircleCast(test.origin, 0.5f, test.direction, 5, kAll, hits);
        if (std::string(test.first).empty()) {
            EXPECT_EQ(count, 0) << Names({hits.data(), size_t(count)});
            continue;
        }
        ASSERT_GE(count, 1);
        EXPECT_EQ(hits[0].collider->gameObject()->name, test.first);
        EXPECT_NEAR(hits[0].distance, test.distance, 1e-4f);
        EXPECT_NEAR(hits[0].normal.x, test.normal.x, 1e-4f);
        EXPECT_NEAR(hits[0].normal.y, test.normal.y, 1e-4f);
    }
}

// A sweep that starts touching one collider and meets a second 2 units further on.
TEST_F(CastStart, ASweepAwayFromATouchedColliderFindsTheNextOne) {
    auto* post = Box("post", {3.5f, 0.5f}, {1, 1});
    std::array<RaycastHit2D, 4> hits;
    // A unit box resting on the floor, its right side 2 units short of the post.
    int count = Physics2D::BoxCast({0.5f, 0.5f}, {1, 1}, 0, {1, 0}, 5, kAll, hits);
    ASSERT_EQ(count, 1) << Names({hits.data(), size_t(count)});
    EXPECT_EQ(hits[0].collider, post);
    EXPECT_NEAR(hits[0].distance, 2, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 3, 1e-4f) << "on the post's face";
    EXPECT_NEAR(hits[0].centroid.x, 2.5f, 1e-4f);
    // Pressed a little into the floor: the floor at the start, then the post.
    count = Physics2D::BoxCast({0.5f, 0.5f}, {1, 1}, 0, {1, -0.01f}, 5, kAll, hits);
    ASSERT_EQ(count, 2) << Names({hits.data(), size_t(count)});
    EXPECT_EQ(hits[0].collider, floor);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider, post);
    EXPECT_NEAR(hits[1].distance, 2, 1e-3f);

    // Touching a box on the left: away from it the post comes first, into it the box then nothing.
    auto* left = Box("left", {-0.5f, 0.5f}, {1, 1});
    count = Physics2D::BoxCast({0.5f, 0.5f}, {1, 1}, 0, {1, 0}, 5, kAll, hits);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(hits[0].collider, post);
    count = Physics2D::BoxCast({0.5f, 0.5f}, {1, 1}, 0, {-1, 0}, 5, kAll, hits);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(hits[0].collider, left);
    EXPECT_EQ(hits[0].distance, 0);
}

// A cast of no length or no direction is a presence test: the overlap query's set, at distance 0
// with a zero normal.
TEST_F(CastStart, ZeroCastsReportTheOverlapSet) {
    Box("post", {2, 0.5f}, {1, 1});
    auto* ring = GameObject::Create("ring");
    ring->transform()->SetPosition({-1, 1, 0});
    ring->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    struct Case {
        const char* name;
        Vector2 direction;
        float distance;
    };
    const Case cases[] = {
        {"zero length", {1, 0}, 0}, {"zero direction", {0, 0}, 5}, {"negative length", {0, 1}, -2}};
    const Vector2 center{0.5f, 0.5f};
    std::array<Collider2D*, 8> overlaps{};
    const int boxSet = Physics2D::OverlapBox(center, {3, 1}, 0, kAll, overlaps);
    ASSERT_EQ(boxSet, 3) << "floor, post and ring touch the box";
    std::array<Collider2D*, 8> circleOverlaps{};
    const int circleSet = Physics2D::OverlapCircle({-1, 0}, 0.5f, kAll, circleOverlaps);
    std::array<Collider2D*, 8> pointOverlaps{};
    const int pointSet = Physics2D::OverlapPoint({3, 10}, kAll, pointOverlaps);
    ASSERT_EQ(pointSet, 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto same = [&](int count, std::span<const RaycastHit2D> hits,
                        std::span<Collider2D* const> expected) {
            ASSERT_EQ(size_t(count), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(hits[i].collider, expected[i]);
                EXPECT_EQ(hits[i].distance, 0);
                EXPECT_TRUE(Vector2::ExactlyEquals(hits[i].normal, Vector2::zero()));
            }
        };
        std::array<RaycastHit2D, 8> hits;
        int count = Physics2D::BoxCast(center, {3, 1}, 0, test.direction, test.distance, kAll, hits);
        same(count, {hits.data(), size_t(count)}, {overlaps.data(), size_t(boxSet)});
        count = Physics2D::CircleCast({-1, 0}, 0.5f, test.direction, test.distance, kAll, hits);
        same(count, {hits.data(), size_t(count)}, {circleOverlaps.data(), size_t(circleSet)});
        count = Physics2D::Raycast({3, 10}, test.direction, test.distance, kAll, hits);
        same(count, {hits.data(), size_t(count)}, {pointOverlaps.data(), size_t(pointSet)});
    }
}

} // namespace
