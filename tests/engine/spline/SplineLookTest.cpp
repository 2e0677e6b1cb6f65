#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {

// A path in the XY plane facing the camera, as level paths are laid out.
std::vector<SplinePoint> FlatPath(std::vector<Vector3> positions) {
    std::vector<SplinePoint> points;
    for (const Vector3& position : positions)
        points.push_back({position, position, {0, 0, 1}, 1, Color::white()});
    return points;
}

class SplineLook : public engine::testing::EngineTest {
protected:
    Spline* Make(std::vector<SplinePoint> points) {
        auto* spline = GameObject::Create("spline")->AddComponent<Spline>();
        spline->SetPoints(std::move(points));
        return spline;
    }
};

TEST_F(SplineLook, SamplesBlendTheLookOfTheirPoints) {
    Spline* spline = Make(
        {{{0, 0, 0}, {}, {0, 0, 1}, 1, Color(1, 0, 0, 1)}, {{4, 0, 0}, {}, {0, 0, 1}, 3, Color(0, 0, 1, 1)}});
    EXPECT_EQ(spline->controlPoints().size(), 2u);
    const SplineSample mid = spline->Evaluate(0.5);
    EXPECT_NEAR(mid.position.x, 2, 1e-3f);
    EXPECT_NEAR(mid.size, 2, 1e-3f);
    EXPECT_NEAR(mid.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(mid.color.b, 0.5f, 1e-3f);
    EXPECT_TRUE(Vector3(0, 0, 1) == mid.normal);
    EXPECT_TRUE(Vector3(0, 0, 1) == mid.rotation * Vector3::up()) << "the frame's up is the normal";

    // Positions alone keep the old look: up normal, size 1, white.
    spline->SetPoints(std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}});
    const SplineSample plain = spline->Evaluate(0.3);
    EXPECT_TRUE(Vector3::up() == plain.normal);
    EXPECT_EQ(plain.size, 1.0f);
    EXPECT_TRUE(Color::white() == plain.color);
}

TEST_F(SplineLook, OptimizedModeSamplesStraightSpansOnce) {
    struct Case {
        std::vector<Vector3> positions;
        size_t defaultSamples;
        size_t optimizedSamples;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {2, 0, 0}, {6, 0, 0}}, 129, 3},
        // A span is straight only when its neighbours line up too: the first span alone here.
        {{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 2, 0}}, 193, 1 + 1 + 64 + 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positions.size());
        Spline* spline = Make(FlatPath(c.positions));
        const float length = spline->CalculateLength();
        EXPECT_EQ(spline->SamplePercents().size(), c.defaultSamples);
        spline->SetSampleMode(Spline::SampleMode::Optimized);
        spline->Rebuild();
        const auto percents = spline->SamplePercents();
        EXPECT_EQ(percents.size(), c.optimizedSamples);
        EXPECT_EQ(percents.front(), 0.0);
        EXPECT_EQ(percents.back(), 1.0);
        EXPECT_NEAR(spline->CalculateLength(), length, 1e-3f);
    }
}

TEST_F(SplineLook, PositionerPlacesOnRebuildWithItsOffset) {
    Spline* spline = Make(FlatPath({{0, 0, 0}, {4, 0, 0}}));
    auto* positioner = GameObject::Create("end")->AddComponent<SplinePositioner>();
    positioner->spline = spline;
    positioner->percent = 1;
    struct Case {
        Vector2 offset;
        Vector3 expected;
    };
    // Along +X with the normal +Z: x offsets go along +Y, y offsets along the normal.
    const Case cases[] = {{{0, 0}, {4, 0, 0}}, {{0, -1.64f}, {4, 0, -1.64f}}, {{0.5f, 0}, {4, 0.5f, 0}}};
    for (const Case& c : cases) {
        positioner->SetMotionOffset(c.offset);
        positioner->Rebuild();
        const Vector3 at = positioner->transform()->position();
        if (Vector3::Distance(at, c.expected) > 1e-4f) {
            ADD_FAILURE() << at.x << "," << at.y << "," << at.z;
        }
    }
    // A changed path moves the end only when it is rebuilt.
    spline->SetPoints(FlatPath({{0, 0, 0}, {0, 6, 0}}));
    EXPECT_NEAR(positioner->transform()->position().x, 4, 1e-4f);
    positioner->Rebuild();
    EXPECT_NEAR(positioner->transform()->position().x, -0.5f, 1e-4f) << "right turns with the path";
    EXPECT_NEAR(positioner->transform()->position().y, 6, 1e-4f);
}

TEST_F(SplineLook, MeshExtrudesRingsAroundTheOffsetPath) {
    Spline* spline = Make(FlatPath({{0, 0, 0}, {2, 0, 0}, {6, 0, 0}}));
    spline->SetSampleMode(Spline::SampleMode::Optimized);
    auto* mesh = GameObject::Create("wire")->AddComponent<SplineMesh>();
    mesh->spline = spline;
    mesh->sides = 4;
    mesh->width = 0.5f;
    mesh->SetOffset({0.25f, -1.64f, 0});
    mesh->Rebuild();
    ASSERT_EQ(mesh->ringCount(), 3);
    ASSERT_EQ(mesh->vertices().size(), 15u);
    EXPECT_EQ(mesh->triangles().size(), 2u * 4u * 6u);
    EXPECT_EQ(mesh->normals().size(), 15u);
    EXPECT_EQ(mesh->colors().size(), 15u);
    const float xs[] = {0, 2, 6};
    for (int ring = 0; ring < 3; ++ring) {
        for (int k = 0; k < 5; ++k) {
            const Vector3 v = mesh->vertices()[size_t(ring * 5 + k)];
            EXPECT_NEAR(v.x, xs[ring], 1e-3f);
            // Around the centre (x, 0.25, -1.64) at the radius.
            EXPECT_NEAR(std::hypot(v.y - 0.25f, v.z + 1.64f), 0.25f, 1e-4f);
        }
        EXPECT_NEAR(mesh->uvs()[size_t(ring * 5)].y, xs[ring], 1e-3f);
    }
    // A path without length leaves no mesh.
    spline->SetPoints(FlatPath({{1, 1, 0}}));
    mesh->Rebuild();
    EXPECT_TRUE(mesh->vertices().empty());
    EXPECT_EQ(mesh->ringCount(), 0);
}

TEST_F(SplineLook, TheSizeKeyTextureScaleAndRebuildsReachTheMesh) {
    Spline* spline = Make(FlatPath({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}));
    spline->SetSampleMode(Spline::SampleMode::Optimized);
    auto* mesh = GameObject::Create("body")->AddComponent<SplineMesh>();
    mesh->spline = spline;
    mesh->sides = 4;
    mesh->width = 1;
    mesh->SetTextureScale({3, 0.5f});
    // The key covers the middle ring only; half blended, a size of 3 widens it twice.
    mesh->sizeKey = {0.4, 0.6, 3, 0.5f};
    mesh->Rebuild();
    ASSERT_EQ(mesh->ringCount(), 3);
    const auto radius = [&](int ring) {
        const Vector3 v = mesh->vertices()[size_t(ring * 5)];
        return std::hypot(v.y, v.z);
    };
    EXPECT_NEAR(radius(0), 0.5f, 1e-4f);
    EXPECT_NEAR(radius(1), 1.0f, 1e-4f);
    EXPECT_NEAR(radius(2), 0.5f, 1e-4f);
    EXPECT_NEAR(mesh->uvs()[1].x, 0.25f * 3, 1e-5f);
    EXPECT_NEAR(mesh->uvs()[size_t(2 * 5)].y, 8 * 0.5f, 1e-3f);
    // An empty or inverted range and a blend of 0 change nothing.
    for (SplineMesh::SizeKey key : {SplineMesh::SizeKey{0.6, 0.4, 3, 1}, SplineMesh::SizeKey{0.4, 0.6, 3, 0}})
        EXPECT_FLOAT_EQ((mesh->sizeKey = key, mesh->SizeFactor(0.5)), 1);
    mesh->Rebuild();
    EXPECT_EQ(mesh->rebuildCount(), 2);
}

// A path drawn a point at a time asks for a rebuild at every change, but the mesh is built when it
// is read, from the path as it is then: the same mesh as one rebuild after the last change. Read
// again without a rebuild it stays as built, whatever the path does meanwhile.
TEST_F(SplineLook, RebuildsAskedForBetweenReadsGiveTheMeshOfTheLastPath) {
    std::vector<Vector3> path{{0, 0, 0}, {2, 0, 0}};
    Spline* spline = Make(FlatPath(path));
    spline->SetSampleMode(Spline::SampleMode::Optimized);
    auto* mesh = GameObject::Create("drawn")->AddComponent<SplineMesh>();
    mesh->spline = spline;
    mesh->sides = 4;
    mesh->Rebuild();
    ASSERT_EQ(mesh->ringCount(), 2);
    for (int i = 1; i <= 20; ++i) {
        path.push_back({2 + float(i), float(i % 3), 0});
        spline->SetPoints(FlatPath(path));
        mesh->Rebuild();
    }
    EXPECT_EQ(mesh->rebuildCount(), 21) << "every request counts, built or not";
    auto* fresh = GameObject::Create("fresh")->AddComponent<SplineMesh>();
    fresh->spline = spline;
    fresh->sides = 4;
    fresh->Rebuild();
    ASSERT_GT(fresh->ringCount(), 2);
    EXPECT_EQ(mesh->ringCount(), fresh->ringCount());
    EXPECT_EQ(mesh->vertices(), fresh->vertices());
    EXPECT_EQ(mesh->normals(), fresh->normals());
    EXPECT_EQ(mesh->uvs(), fresh->uvs());
    EXPECT_EQ(mesh->triangles(), fresh->triangles());
    const std::vector<Vector3> built = mesh->vertices();
    spline->SetPoints(FlatPath({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(mesh->vertices(), built);
}

} // namespace
