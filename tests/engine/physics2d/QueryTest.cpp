/*
 * Tests the 2D physics queries against a small fixed scene: casts, overlaps, parallel rays,
 * distances between colliders and the reading of the settings file. The fixture lays out five
 * colliders with one-letter names, and a helper joins the names of the results into a string, so
 * one comparison checks both which colliders were found and their order. Other tests move,
 * disable, resize or destroy these colliders between queries and expect the next query to reflect
 * it. The settings test at the end runs without the fixture and collects log errors itself.
 */
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "support/EngineTest.h"

#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::phys2d;

namespace {

// Along the x axis: box A (2×2), box B (1×1 turned 45°, layer 1), circle C (r 1), trigger box T
// (2×2, layer 2); circle D (r 0.5) above A.
class Query2D : public engine::testing::EngineTest {
protected:
    // The order of creation matters: overlap results come ordered by id, and the expected strings
    // such as "AD" and "CT" follow the order in which the colliders are made here.
    void SetUp() override {
        EngineTest::SetUp();
        a = Box("A", {0, 0}, {2, 2});
        b = Box("B", {5, 0}, {1, 1});
        // The turn puts a corner on the x axis, so B reaches from 5 - 0.707 to 5 + 0.707 there
        // instead of from 4.5 to 5.5.
        b->transform()->SetEulerAngles({0, 0, 45});
        b->gameObject()->SetLayer(1);
        c = Circle("C", {10, 0}, 1);
        t = Box("T", {15, 0}, {2, 2});
        t->SetIsTrigger(true);
        t->gameObject()->SetLayer(2);
        d = Circle("D", {0, 5}, 0.5f);
    }

    static BoxCollider2D* Box(const char* name, Vector2 at, Vector2 size) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({at.x, at.y, 0});
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    static CircleCollider2D* Circle(const char* name, Vector2 at, float radius) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({at.x, at.y, 0});
        auto* circle = object->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        return circle;
    }
    // Names in the fixture are one letter long, so the length of the joined string is also the
    // number of results.
    static std::string Names(std::span<Collider2D* const> found) {
        std::string out;
        for (Collider2D* collider : found)
            out += collider->gameObject()->name;
        return out;
    }
    static std::string Names(std::span<const RaycastHit2D> hits) {
        std::string out;
        for (const RaycastHit2D& hit : hits)
            out += hit.collider->gameObject()->name;
        return out;
    }

    BoxCollider2D *a = nullptr, *b = nullptr, *t = nullptr;
    CircleCollider2D *c = nullptr, *d = nullptr;
};

// Half the diagonal of a unit square, √½: how far B's corners lie from its centre.
constexpr float kDiagonal = 0.70710678f;
const LayerMask kAll = LayerMask::Everything();

TEST_F(Query2D, CastsAreOrderedByDistance) {
    enum Kind { Ray, BoxCast, CircleCast };
    struct Case {
        const char* name;
        Kind kind;
        Vector2 origin;
        bool triggers;
        LayerMask mask;
        size_t buffer;
        std::string expected;
        std::vector<float> distances;
    };
    // Distances run to the near side of each shape. From x = -5, A's face at -1 is 4 away, B's
    // corner at 5 - 0.707 is 10 - 0.707 away, C's edge at 9 is 14 away and T's face at 14 is 19
    // away. The cast box and circle both reach 0.5 ahead of their centre, so from the origin C is
    // met after 9 - 0.5 = 8.5.
    const Case cases[] = {
        {"ray from the left", Ray, {-5, 0}, true, kAll, 8, "ABCT", {4, 10 - kDiagonal, 14, 19}},
        {"ray from inside A", Ray, {0, 0}, true, kAll, 8, "ABCT", {0, 5 - kDiagonal, 9, 14}},
        {"ray without triggers", Ray, {-5, 0}, false, kAll, 8, "ABC", {4, 10 - kDiagonal, 14}},
        {"ray on layer 1", Ray, {-5, 0}, true, LayerMask::Of(1), 8, "B", {10 - kDiagonal}},
        {"ray, short buffer", Ray, {-5, 0}, true, kAll, 2, "AB", {4, 10 - kDiagonal}},
        {"box cast from inside A",
         BoxCast,
         {0, 0},
         true,
         kAll,
         8,
         "ABCT",
         {0, 4.5f - kDiagonal, 8.5f, 13.5f}},
        {"circle cast from inside A",
         CircleCast,
         {0, 0},
         true,
         kAll,
         8,
         "ABCT",
         {0, 4.5f - kDiagonal, 8.5f, 13.5f}},
        {"circle cast, short buffer", CircleCast, {0, 0}, true, kAll, 1, "A", {0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The switch outlasts the call, so each case sets it and the loop is followed by a reset
        // to true.
        Physics2D::SetQueriesHitTriggers(test.triggers);
        std::array<RaycastHit2D, 8> hits;
        // The span may be shorter than the array. With two slots for four colliders in the way,
        // the two nearest must be kept, not the first two met in the search.
        std::span<RaycastHit2D> out(hits.data(), test.buffer);
        int count = 0;
        if (test.kind == Ray)
            count = Physics2D::Raycast(test.origin, {1, 0}, 100, test.mask, out);
        else if (test.kind == BoxCast)
            count = Physics2D::BoxCast(test.origin, {1, 1}, 0, {1, 0}, 20, test.mask, out);
        else
            count = Physics2D::CircleCast(test.origin, 0.5f, {1, 0}, 20, test.mask, out);
        // A wrong count must stop here, because the loop below uses it to index the expected
        // distances.
        ASSERT_EQ(size_t(count), test.expected.size());
        EXPECT_EQ(Names(std::span<const RaycastHit2D>(hits.data(), size_t(count))), test.expected);
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(hits[size_t(i)].distance, test.distances[size_t(i)], 1e-3f) << "hit " << i;
            // The bound is -0.5 and not -1 because the ray meets B at a corner, where a face
            // normal has an x of about -0.707.
            EXPECT_LT(hits[size_t(i)].normal.x, -0.5f) << "hit " << i << " faces the caster";
        }
        // A cast that starts inside a collider has no surface to report. It gives distance 0, its
        // own origin as the point and the reversed direction as the normal.
        if (test.distances.front() == 0) {
            EXPECT_TRUE(Vector2::ExactlyEquals(hits[0].point, test.origin));
            EXPECT_TRUE(Vector2::ExactlyEquals(hits[0].normal, Vector2(-1, 0)));
        }
    }
    Physics2D::SetQueriesHitTriggers(true);

    const RaycastHit2D first = Physics2D::Raycast({-5, 0}, {1, 0});
    EXPECT_EQ(first.collider, a);
    EXPECT_TRUE(Vector2(-1, 0) == first.point);
    // The fraction is the distance over the length of the cast, and without a given distance that
    // length is kMaxCastDistance.
    EXPECT_NEAR(first.fraction, 4.0f / Physics2D::kMaxCastDistance, 1e-9f);
    // A's face is exactly 4 away, so 3.9 falls short. The hit itself converts to false when
    // nothing was found.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 3.9f));
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, 4.0f)) << "touching counts";
}

TEST_F(Query2D, OverlapsAreOrderedById) {
    struct Case {
        const char* name;
        int kind; // 0 point, 1 box, 2 circle
        Vector2 center;
        // For a circle, x is the radius and y is unused; for a point, neither is used.
        Vector2 size;
        bool triggers;
        LayerMask mask;
        size_t buffer;
        std::string expected;
    };
    // Touching counts as overlapping throughout: the box around x = 2 begins at A's edge at 1, and
    // the circle around 12.5 with radius 1.5 ends at C's edge at 11 and T's edge at 14. A box
    // without width still finds what its segment from y = 0 to 6 crosses. With one slot for five
    // colliders, the lowest id is kept.
    const Case cases[] = {
        {"point on A's edge", 0, {1, 0.3f}, {}, true, kAll, 4, "A"},
        {"point on A's corner", 0, {1, 1}, {}, true, kAll, 4, "A"},
        {"point on top of D", 0, {0, 5.5f}, {}, true, kAll, 4, "D"},
        {"point just off A", 0, {1.001f, 0}, {}, true, kAll, 4, ""},
        {"box over B and C", 1, {7.5f, 0}, {6, 1}, true, kAll, 4, "BC"},
        {"box over B and C, layer 0", 1, {7.5f, 0}, {6, 1}, true, LayerMask::Of(0), 4, "C"},
        {"box touching A", 1, {2, 0}, {2, 2}, true, kAll, 4, "A"},
        {"box over everything, one slot", 1, {7.5f, 2}, {20, 8}, true, kAll, 1, "A"},
        {"zero-width box is a segment", 1, {0, 3}, {0, 6}, true, kAll, 4, "AD"},
        {"circle touching C and T", 2, {12.5f, 0}, {1.5f, 0}, true, kAll, 4, "CT"},
        {"circle, no triggers", 2, {12.5f, 0}, {1.5f, 0}, false, kAll, 4, "C"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Physics2D::SetQueriesHitTriggers(test.triggers);
        std::array<Collider2D*, 4> found{};
        std::span<Collider2D*> out(found.data(), test.buffer);
        int count = 0;
        if (test.kind == 0)
            count = Physics2D::OverlapPoint(test.center, test.mask, out);
        else if (test.kind == 1)
            count = Physics2D::OverlapBox(test.center, test.size, 0, test.mask, out);
        else
            count = Physics2D::OverlapCircle(test.center, test.size.x, test.mask, out);
        // The returned count is the number of slots filled, not the number of colliders that would
        // match, so it can size the span even when the buffer is short.
        EXPECT_EQ(Names(std::span<Collider2D* const>(found.data(), size_t(count))), test.expected);
    }
    Physics2D::SetQueriesHitTriggers(true);
    // The turned box's corner reaches 5 + √½ along x.
    EXPECT_EQ(Physics2D::OverlapPoint({5.7f, 0}), b);
    // This point lies within B's axis-aligned bounds, which reach 0.707 both ways, but outside the
    // turned square, since 0.5 + 0.5 is more than 0.707. A test of bounds alone would wrongly find
    // B.
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.5f}), nullptr);
    // Along B's turned axis the centres are 0.707 apart while the half sizes add up to 0.5 + 0.1 =
    // 0.6, so a gap remains although the bounds overlap.
    EXPECT_EQ(Physics2D::OverlapBox({5.5f, 0.5f}, {0.2f, 0.2f}, 45), nullptr);
    // The half diagonal of the queried box is 0.354, so its lowest corner is at 0.9 - 0.354 =
    // 0.546, below B's top corner at 0.707.
    EXPECT_EQ(Physics2D::OverlapBox({5, 0.9f}, {0.5f, 0.5f}, 45), b) << "corner to corner";
}

TEST_F(Query2D, QueriesSeeTheLatestTransformsAndSkipsWhatIsGone) {
    std::array<RaycastHit2D, 8> hits;
    // No frame is stepped and no sync is asked for: the query itself has to take in the new
    // position. At y = 3 the circle of radius 1 is clear of the ray.
    c->transform()->SetPosition({10, 3, 0});
    EXPECT_EQ(Names(std::span<const RaycastHit2D>(
                  hits.data(), size_t(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits)))),
              "ABT");
    // A parent's move reaches the child's collider.
    auto* parent = GameObject::Create("parent");
    c->transform()->SetParent(parent->transform());
    // The circle keeps its local y of 3, so a parent at -3 brings it back onto the ray and all
    // four are hit again.
    parent->transform()->SetPosition({0, -3, 0});
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits), 4);
    // Scale grows the circle with the larger absolute axis.
    c->transform()->SetLocalScale({-0.5f, 2, 1});
    // The scale of -0.5 and 2 gives a radius of 1 × 2 = 2 around (10, 0), which covers a point 1.9
    // above the centre.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 1.9f}), c);

    // A disabled collider and an inactive object are both left out, which leaves A and C.
    b->SetEnabled(false);
    t->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits), 2);
    b->SetEnabled(true);
    // Destroy takes effect with the frame, hence the step before the next query. T is still
    // inactive, so B and C remain.
    Destroy(a->gameObject());
    StepFrames(1);
    EXPECT_EQ(Names(std::span<const RaycastHit2D>(
                  hits.data(), size_t(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits)))),
              "BC");
}

// Removed colliders leave the broadphase before the next query, whether some stay (their entries
// go one by one) or none does (a scene's unload: the broadphase is made anew).
TEST_F(Query2D, RemovedCollidersAreGoneAtOnceAndTheWorldFillsAgain) {
    std::array<RaycastHit2D, 8> hits;
    // DestroyImmediate needs no frame step, so the query straight after it must already miss B.
    DestroyImmediate(b->gameObject());
    EXPECT_EQ(Names(std::span<const RaycastHit2D>(
                  hits.data(), size_t(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits)))),
              "ACT");
    for (Collider2D* gone : std::initializer_list<Collider2D*>{a, c, t, d})
        DestroyImmediate(gone->gameObject());
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), nullptr);
    // The world is empty at this point, so this box is the first entry of a fresh broadphase. F is
    // added a frame later to show that it keeps filling normally.
    BoxCollider2D* again = Box("E", {3, 0}, {1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), again);
    StepFrames(1);
    BoxCollider2D* more = Box("F", {6, 0}, {1, 1});
    EXPECT_EQ(Names(std::span<const RaycastHit2D>(
                  hits.data(), size_t(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits)))),
              "EF");
    // Removing one of the two must leave the other findable, so both points are asked.
    DestroyImmediate(again->gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), more);
}

TEST_F(Query2D, BadInputGivesNoHits) {
    std::array<RaycastHit2D, 4> hits;
    std::array<Collider2D*, 4> found{};
    // A zero direction gives no hits and is not an error, unlike the values that are not finite
    // below.
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {0, 0}, 100, kAll, hits), 0);
    EXPECT_EQ(Physics2D::BoxCast({-5, 0}, {1, 1}, 0, {0, 0}, 100, kAll, hits), 0);

    // The expected error is announced before the call that logs it.
    ExpectError("Physics2D.Raycast: the input is not finite");
    EXPECT_EQ(Physics2D::Raycast({NAN, 0}, {1, 0}, 100, kAll, hits), 0);
    ExpectError("Physics2D.CircleCast: the input is not finite");
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, INFINITY, {1, 0}, 100, kAll, hits), 0);
    ExpectError("Physics2D.OverlapBox: the input is not finite");
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {1, NAN}, 0, kAll, found), 0);

    // A collider whose size overflows is skipped with one error, however often it is asked.
    ExpectError("has a size or scale that is not finite");
    // One announced error covers the two point queries and the raycast after the move, so neither
    // asking again nor moving the collider may report it a second time. The raycast still finds B,
    // C and T.
    a->SetSize({INFINITY, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->transform()->SetPosition({0, 0.5f, 0});
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, hits), 3);
    // A finite size brings the collider back. It now spans y from -0.5 to 1.5, so the origin is
    // inside it.
    a->SetSize({2, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
}

// Parallel rays cast together see what each would see cast alone: the same colliders in the same
// order at the same distances, with a small buffer's cut, inside a collider, past the world, short of
// it, and with input that is cast ray by ray.
TEST_F(Query2D, ParallelRaysSeeWhatEachRaySeesAlone) {
    struct Case {
        const char* name;
        std::vector<Vector2> origins;
        Vector2 direction;
        float distance;
        LayerMask mask;
        size_t perRay;
    };
    // In the fan, the ray at y = -1.5 passes below everything and the one at y = 5 meets D alone,
    // so the counts differ from ray to ray. The second case has a direction of length 2, to
    // compare how both calls treat one that is not normalised.
    const std::vector<Case> cases = {
        {"a fan along x", {{-5, -1.5f}, {-5, -0.5f}, {-5, 0}, {-5, 0.9f}, {-5, 5}}, {1, 0}, 100, kAll, 8},
        {"one per ray", {{-5, 0}, {-5, 0.5f}}, {2, 0}, 100, kAll, 1},
        {"from inside A", {{0, 0}, {0.5f, 0.5f}, {0.999f, 0}}, {1, 0}, 20, kAll, 8},
        {"down onto A and D", {{-0.5f, 10}, {0, 10}, {0.4f, 10}}, {0, -1}, 20, kAll, 8},
        {"short of everything", {{-5, 0}, {-5, 1}}, {1, 0}, 3.9f, kAll, 8},
        {"layer 1 only", {{-5, 0}, {-5, 0.3f}}, {1, 0}, 100, LayerMask::Of(1), 8},
        {"unbounded", {{-5, 0}, {-5, 0.2f}}, {1, 0}, INFINITY, kAll, 8},
        {"in place", {{0, 0}, {10, 0}}, {0, 0}, 100, kAll, 8},
    };
    // The loop ends with triggers on, and the casts after it run with that setting.
    for (bool triggers : {false, true}) {
        PhysicsWorld2D::Get().settings().queriesHitTriggers = triggers;
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (triggers ? ", with triggers" : ""));
            // The results share one flat buffer: ray r owns the perRay slots from r × perRay on,
            // however few of them it fills.
            std::vector<RaycastHit2D> together(test.origins.size() * test.perRay);
            // Starting at -1, which no cast returns, shows up a ray whose count was not written.
            std::vector<int> counts(test.origins.size(), -1);
            Physics2D::RaycastParallel(test.origins, test.direction, test.distance, test.mask, together,
                                       counts);
            for (size_t ray = 0; ray < test.origins.size(); ++ray) {
                std::vector<RaycastHit2D> alone(test.perRay);
                const int count =
                    Physics2D::Raycast(test.origins[ray], test.direction, test.distance, test.mask, alone);
                ASSERT_EQ(counts[ray], count) << "ray " << ray;
                const std::span<const RaycastHit2D> mine(together.data() + ray * test.perRay, size_t(count));
                EXPECT_EQ(Names(mine), Names(std::span<const RaycastHit2D>(alone.data(), size_t(count))));
                for (int i = 0; i < count; ++i) {
                    // The distances are compared exactly, not within a tolerance, so both paths
                    // have to arrive at the same float.
                    EXPECT_EQ(mine[size_t(i)].distance, alone[size_t(i)].distance);
                    EXPECT_EQ(mine[size_t(i)].point, alone[size_t(i)].point);
                    EXPECT_EQ(mine[size_t(i)].normal, alone[size_t(i)].normal);
                }
            }
        }
    }
    std::array<RaycastHit2D, 4> alone;
    const int expected = Physics2D::Raycast({-5, 0}, {1, 0}, 100, kAll, alone);
    EXPECT_GT(expected, 0);
    ExpectError("Physics2D.Raycast: the input is not finite");
    // Eight slots over two rays give each ray four, as many as the single cast above has, so the
    // counts can be compared.
    std::array<RaycastHit2D, 8> hits;
    std::array<int, 2> counts{-1, -1};
    // A bad origin costs only its own ray: it gets a count of 0 while its neighbour keeps its
    // hits.
    const std::array<Vector2, 2> origins{Vector2(-5, 0), Vector2(NAN, 0)};
    Physics2D::RaycastParallel(origins, {1, 0}, 100, kAll, hits, counts);
    EXPECT_EQ(counts[0], expected);
    EXPECT_EQ(counts[1], 0);
}

TEST_F(Query2D, DistanceApartAndPenetrating) {
    auto* left = Box("L", {30, 0}, {1, 1});
    auto* right = Box("R", {31.5f, 0}, {1, 1});
    struct Case {
        float rightX;
        float distance;
        bool overlapped;
    };
    // L's right edge is at 30.5. With R at 31.5 its left edge is at 31, a gap of 0.5; at 30.5 it
    // is at 30, a depth of 0.5 given as -0.5; at 31 the edges meet, which counts as overlapped
    // with distance 0.
    for (const Case test : {Case{31.5f, 0.5f, false}, Case{30.5f, -0.5f, true}, Case{31, 0, true}}) {
        SCOPED_TRACE(test.rightX);
        right->transform()->SetPosition({test.rightX, 0, 0});
        const ColliderDistance2D result = Physics2D::Distance(*left, *right);
        EXPECT_TRUE(result.isValid);
        EXPECT_EQ(result.isOverlapped, test.overlapped);
        EXPECT_NEAR(result.distance, test.distance, 1e-5f);
        // The normal points from the first collider to the second and does not flip when they
        // penetrate.
        EXPECT_TRUE(Vector2(1, 0) == result.normal);
        // The step from pointA to pointB equals the normal times the signed distance, so on
        // penetration it runs against the normal.
        const Vector2 gap = result.pointB - result.pointA;
        EXPECT_NEAR(gap.x, result.normal.x * result.distance, 1e-5f);
        EXPECT_NEAR(gap.y, result.normal.y * result.distance, 1e-5f);
    }
    auto* ring = Circle("ring", {30, 3}, 1);
    const ColliderDistance2D circleBox = Physics2D::Distance(*ring, *left);
    // The ring's lowest point is at 3 - 1 = 2 and the box's top is at 0.5, which leaves 1.5. The
    // ring is passed first, so the normal points down.
    EXPECT_NEAR(circleBox.distance, 1.5f, 1e-5f);
    EXPECT_TRUE(Vector2(0, -1) == circleBox.normal);
    ring->transform()->SetPosition({30, 1.25f, 0});
    const ColliderDistance2D sunk = Physics2D::Distance(*ring, *left);
    // At 1.25 the ring's lowest point is at 0.25, which is 0.25 below the box's top.
    EXPECT_NEAR(sunk.distance, -0.25f, 1e-5f);
    EXPECT_TRUE(Vector2(0, -1) == sunk.normal);

    // A disabled collider has no shape to measure against, so the result is marked invalid instead
    // of carrying a distance.
    right->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Distance(*left, *right).isValid);
}

TEST(Physics2DSettingsFile, MalformedFilesFallBackToDefaults) {
    const auto folder = std::filesystem::temp_directory_path() / "zuri_physics2d_settings";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const char* text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to Load.
        std::ofstream(folder / name) << text;
        return folder / name;
    };
    std::vector<std::string> errors;
    // The sink refers to the local list of errors, so it must be taken out again before the test
    // returns.
    Log::SetSink([&](const LogRecord& record) {
        if (record.level == LogLevel::Error)
            errors.push_back(record.message);
    });
    const Physics2DSettings good = Physics2DSettings::Load(write("good.json", R"({"queriesHitTriggers": false,
        "ignoreLayerCollisions": [[0, 3], [5, 5]]})"));
    EXPECT_FALSE(good.queriesHitTriggers);
    // The pair [0, 3] clears a bit in both rows, while [5, 5] clears the layer's bit in its own
    // row, so that layer ignores itself.
    EXPECT_EQ(good.collisionMatrix[0], ~(1u << 3));
    EXPECT_EQ(good.collisionMatrix[3], ~1u);
    EXPECT_EQ(good.collisionMatrix[5], ~(1u << 5));
    EXPECT_TRUE(errors.empty());

    // Four kinds of damage: text that does not parse, a root that is a list, a layer index past 31
    // and a number in place of a boolean. Each leaves the checked defaults standing and logs one
    // error that names the file.
    for (const char* text :
         {"{not json", "[1]", R"({"ignoreLayerCollisions": [[0, 32]]})", R"({"queriesHitTriggers": 1})"}) {
        SCOPED_TRACE(text);
        errors.clear();
        const auto path = write("bad.json", text);
        const Physics2DSettings bad = Physics2DSettings::Load(path);
        EXPECT_TRUE(bad.queriesHitTriggers);
        EXPECT_EQ(bad.collisionMatrix[0], 0xFFFFFFFFu);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path.string()), std::string::npos);
    }
    errors.clear();
    // A file that does not exist is no error: the defaults apply silently.
    EXPECT_TRUE(Physics2DSettings::Load(folder / "missing.json").queriesHitTriggers);
    EXPECT_TRUE(errors.empty());
    Log::SetSink({});
    std::filesystem::remove_all(folder);
}

} // namespace
