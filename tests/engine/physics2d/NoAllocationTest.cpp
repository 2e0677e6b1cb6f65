/*
 * Checks that physics queries stop allocating once warmed up, even when a collider has moved since
 * the last query. The same six queries run three times over a field of mixed boxes and circles,
 * and allocations are counted in the last round.
 */
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <array>

ZURI_COUNTING_ALLOCATOR()

using namespace engine;
using namespace engine::phys2d;

namespace {

class Physics2DAllocation : public engine::testing::EngineTest {};

TEST_F(Physics2DAllocation, SteadyQueriesDoNotAllocate) {
    // Fills a grid of 10 by 5 tiles, where every third one, starting with the first, is a circle.
    for (int i = 0; i < 50; ++i) {
        auto* object = GameObject::Create("tile");
        object->transform()->SetPosition({float(i % 10), float(i / 10), 0});
        if (i % 3)
            object->AddComponent<BoxCollider2D>();
        else
            object->AddComponent<CircleCollider2D>();
    }
    std::array<RaycastHit2D, 4> hits;
    std::array<Collider2D*, 4> found{};
    auto run = [&] {
        Physics2D::Raycast({-1, 0.2f}, {1, 0.3f}, 20, LayerMask::Everything(), hits);
        Physics2D::BoxCast({-1, 2}, {0.5f, 0.5f}, 10, {1, 0}, 20, LayerMask::Everything(), hits);
        Physics2D::CircleCast({-1, 3}, 0.3f, {1, 0}, 20, LayerMask::Everything(), hits);
        Physics2D::OverlapBox({5, 2}, {4, 3}, 20, LayerMask::Everything(), found);
        Physics2D::OverlapCircle({5, 2}, 3, LayerMask::Everything(), found);
        Physics2D::OverlapPoint({5, 2}, LayerMask::Everything(), found);
    };
    run();
    // Moving a tile between the first two runs warms up the update of a moved collider too, since
    // the counted run repeats such a move.
    GameObject::Find("tile")->transform()->SetPosition({0.5f, 0.5f, 0});
    run();
    zuri::testing::AllocationScope scope;
    GameObject::Find("tile")->transform()->SetPosition({0.25f, 0.5f, 0});
    run();
    EXPECT_EQ(scope.count(), 0);
}

} // namespace
