/*
 * Checks 3D overlap queries, ray queries and rigidbody stepping against small scenes with
 * hand-computed answers. The helpers give each collider its own game object, and a query fills a
 * caller's fixed array and returns how many slots it used. Names joins those slots into a string
 * such as "ABCD", so one comparison covers both which colliders answered and in what order.
 * Overlaps are expected in creation order and rays by distance first, so reordering the setup
 * lines changes the expected strings.
 */
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "support/EngineTest.h"

#include <array>
#include <cmath>
#include <string>

using namespace engine;
using namespace engine::phys3d;

namespace {

class Physics3D : public engine::testing::EngineTest {
protected:
    // size is the full edge length, while OverlapBox takes half extents: a box of size 2 at the
    // origin ends at x = 1, which a query of half 0.5 centred at 1.5 just touches.
    static BoxCollider* Box(const char* name, Vector3 at, Vector3 size, Vector3 euler = {}) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        object->transform()->SetEulerAngles(euler);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    static SphereCollider* Sphere(const char* name, Vector3 at, float radius) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->radius = radius;
        return sphere;
    }
    // count bounds the loop, not the container's size: the arrays are larger than the result, and
    // slots past count may be null or left from an earlier query.
    template <class T>
    static std::string Names(const T& items, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            // The choice must be made at compile time, because a RaycastHit reaches its object
            // through a collider member that a plain collider pointer lacks.
            if constexpr (std::is_same_v<typename T::value_type, RaycastHit>)
                out += items[size_t(i)].collider->gameObject()->name;
            else
                out += items[size_t(i)]->gameObject()->name;
        }
        return out;
    }
};

const LayerMask kAll = LayerMask::Everything();

TEST_F(Physics3D, OverlapsByIdWithInclusiveEdges) {
    Box("A", {0, 0, 0}, {2, 2, 2});
    Box("B", {3, 0, 0}, {1, 1, 1}, {0, 45, 0});
    Sphere("C", {0, 3, 0}, 1);
    // D alone sits on layer 4, so the masked row can single it out of a box that spans all four.
    Box("D", {0, 0, 3}, {2, 2, 2})->gameObject()->SetLayer(4);
    struct Case {
        const char* name;
        bool sphere;
        Vector3 center;
        // Sphere rows use only half.x, as the radius.
        Vector3 half;
        Quaternion orientation;
        LayerMask mask;
        std::string expected;
    };
    // The rows come in pairs on either side of contact. B's edge lies at 3 − 0.7071 = 2.2929: a
    // half of 0.1 from 2.2 reaches 2.3 and touches, from 2.18 only 2.28. Turned by 45° the same
    // box reaches 0.1414, so 2.08 falls short and 2.16 touches. The box between A and C overlaps
    // A's range on x and on y, and only its own diagonal axis separates them. A's corner is √0.75
    // ≈ 0.86603 from the sphere's centre, so radius 0.866 needs a slight tolerance.
    const Case cases[] = {
        {"box touching A's face", false, {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::identity(), kAll, "A"},
        {"box just off A", false, {1.51f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::identity(), kAll, ""},
        // B's turned edge reaches out to 3 − √½ along x.
        {"box at B's edge", false, {2.2f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(), kAll, "B"},
        {"box short of B's edge", false, {2.18f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(), kAll, ""},
        {"turned box short of B's edge",
         false,
         {2.08f, 0, 0},
         {0.1f, 0.1f, 0.1f},
         Quaternion::Euler(0, 45, 0),
         kAll,
         ""},
        {"turned box at B's edge",
         false,
         {2.16f, 0, 0},
         {0.1f, 0.1f, 0.1f},
         Quaternion::Euler(0, 45, 0),
         kAll,
         "B"},
        {"turned box between A and C",
         false,
         {1.2f, 1.2f, 0},
         {0.2f, 0.2f, 0.2f},
         Quaternion::Euler(0, 0, 45),
         kAll,
         ""},
        {"box spanning all", false, {1, 1, 1}, {3, 3, 3}, Quaternion::identity(), kAll, "ABCD"},
        {"box spanning all, D's layer",
         false,
         {1, 1, 1},
         {3, 3, 3},
         Quaternion::identity(),
         LayerMask::Of(4),
         "D"},
        {"sphere touching A and C", true, {0, 1.5f, 0}, {0.5f, 0, 0}, {}, kAll, "AC"},
        {"sphere at A's corner", true, {1.5f, 1.5f, -1.5f}, {0.866f, 0, 0}, {}, kAll, "A"},
        {"sphere short of A's corner", true, {1.5f, 1.5f, -1.5f}, {0.85f, 0, 0}, {}, kAll, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::array<Collider*, 8> found{};
        const int count =
            test.sphere ? Physics::OverlapSphere(test.center, test.half.x, test.mask, found)
                        : Physics::OverlapBox(test.center, test.half, test.orientation, test.mask, found);
        EXPECT_EQ(Names(found, count), test.expected);
    }
}

TEST_F(Physics3D, AFullBufferKeepsTheLowestIds) {
    // The farthest centre of this 5 × 5 grid is 2√2 ≈ 2.83 from (2, 2), so all 25 spheres lie
    // within radius 5 and compete for 20 slots. Names repeat every ten, so the first twenty
    // created read 0 to 9 twice.
    for (int i = 0; i < 25; ++i)
        Sphere(std::to_string(i % 10).c_str(), {float(i % 5), float(i / 5), 0}, 0.25f);
    std::array<Collider*, 20> found{};
    ASSERT_EQ(Physics::OverlapSphere({2, 2, 0}, 5, kAll, found), 20);
    EXPECT_EQ(Names(found, 20), "01234567890123456789");
}

TEST_F(Physics3D, RaysSortedWithTheOriginIgnored) {
    auto* floor = Box("F", {0, -0.5f, 0}, {20, 1, 20});
    // Looking down from y = 20, the ray meets the spheres' top at 11 (distance 9), G's top at 5.5
    // (14.5) and the floor at 0 (20).
    Box("G", {0, 5, 0}, {1, 1, 1});
    Sphere("S", {0, 10, 0}, 1);
    Sphere("T", {0, 10, 0}, 1); // same distance: the lower id first
    std::array<RaycastHit, 8> hits;
    int count = Physics::RaycastAll({0, 20, 0}, {0, -1, 0}, 100, kAll, hits);
    EXPECT_EQ(Names(hits, count), "STGF");
    EXPECT_NEAR(hits[0].distance, 9, 1e-5f);
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-5f);
    EXPECT_TRUE(Vector3(0, 1, 0) == hits[3].normal);
    EXPECT_TRUE(Vector3(0, 0, 0) == hits[3].point);

    // The nearest hit, limited by distance; a ray from inside G ignores G.
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 4.9f));
    // A miss must clear the result, which still held the floor from the call before.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 5.0f)) << "reaching the face counts";

    // A floor hit reflected casts straight up from the hit point, past the floor it starts on.
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));
    const Vector3 up = Vector3::Reflect(Vector3::down(), hit.normal);
    EXPECT_TRUE(Vector3::up() == up);
    ASSERT_TRUE(Physics::Raycast(hit.point, up, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "G");

    // A turned box answers with its own face normal; a miss beside it answers nothing.
    Box("R", {10, 0, 10}, {2, 2, 2}, {0, 45, 0});
    // R's half diagonal is √2, so its near edge stands at x = 10 − √2. The ray meets that edge,
    // where two faces join, and both normals have the same x; that is why x alone is compared.
    ASSERT_TRUE(Physics::Raycast({5, 0.5f, 10}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hit.normal.x, -0.7071068f, 1e-5f);
    // At z = 12 the ray passes 2 from R's centre, outside the half diagonal of 1.41.
    EXPECT_FALSE(Physics::Raycast({5, 0.5f, 12}, {1, 0, 0}, hit));

    floor->SetEnabled(false);
    count = Physics::RaycastAll({0, 20, 0}, {0, -1, 0}, 100, kAll, hits);
    EXPECT_EQ(Names(hits, count), "STG");
    // A zero direction finds nothing and is no error, unlike the NaN origin below, whose error has
    // to be announced before the call.
    EXPECT_EQ(Physics::RaycastAll({0, 20, 0}, {0, 0, 0}, 100, kAll, hits), 0);
    ExpectError("Physics.Raycast: the input is not finite");
    EXPECT_EQ(Physics::RaycastAll({0, NAN, 0}, {0, -1, 0}, 100, kAll, hits), 0);
}

TEST_F(Physics3D, BodiesIntegrateOnTheirFreeAxes) {
    auto* object = GameObject::Create("body");
    auto* body = object->AddComponent<Rigidbody>();
    auto* still = GameObject::Create("still")->AddComponent<Rigidbody>();
    still->isKinematic = true;
    body->SetMass(2);
    body->AddForce({4, 0, 0}, ForceMode::Impulse); // 2 units/s at once
    EXPECT_TRUE(Vector3(2, 0, 0) == body->velocity);
    // The freeze comes after the x impulse and holds z only, so the push of 5 along z is dropped
    // while x keeps its 2 units/s.
    body->constraints = RigidbodyConstraints::FreezePositionZ;
    body->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    EXPECT_TRUE(Vector3(2, 0, 0) == body->velocity);
    StepSeconds(1);
    const float dt = Time::fixedDeltaTime();
    // Rounding gives a whole step count even when 1 / dt is slightly off in float. With a dt of
    // 0.02, 50 steps fall 9.81 · 0.0004 · 1275 ≈ 5.003, not the 4.905 of the continuous formula.
    const float steps = std::nearbyint(1 / dt);
    EXPECT_NEAR(body->position().x, 2, 1e-3f);
    EXPECT_NEAR(body->velocity.y, -9.81f, 1e-3f);
    // Semi-implicit Euler: n steps fall g dt² n (n + 1) / 2.
    EXPECT_NEAR(body->position().y, -9.81f * dt * dt * steps * (steps + 1) / 2, 1e-3f);
    EXPECT_TRUE(Vector3::zero() == still->position());

    body->constraints = RigidbodyConstraints::FreezeAll;
    body->velocity = {};
    // The force must not outlive the frozen steps: with mass 2 a leftover would add 32 · dt to the
    // y speed checked further down.
    body->AddForce({64, 64, 64}, ForceMode::Force);
    StepFrames(2);
    EXPECT_TRUE(Vector3::zero() == body->velocity);
    body->constraints = RigidbodyConstraints::None;
    body->useGravity = false;
    body->AddForce({0, 1 / dt, 0}, ForceMode::Acceleration); // 1 unit/s after the next step
    StepFrames(2);
    EXPECT_NEAR(body->velocity.y, 1, 1e-5f);
    body->MovePosition({5, 5, 5});
    // The move shows in the transform at once, without a step.
    EXPECT_TRUE(Vector3(5, 5, 5) == object->transform()->position());
    ExpectError("Rigidbody.mass must be positive");
    body->SetMass(0);
    // A rejected mass leaves the old one in place.
    EXPECT_EQ(body->mass(), 2);
}

} // namespace
