// 2D queries over a tile level of 10,000 unit boxes: our world against the same queries through
// raw Box2D (a b2World of static boxes for rays and overlaps, a b2DynamicTree with b2ShapeCast per
// candidate for box and circle casts), after checking that both give the same hit sets; rays after
// a move elsewhere; and a typical level frame (resync, contact pass, two characters' queries) over
// 2,000 and 8,000 static wall boxes, with its allocations counted. Times are the thread's CPU time.

#include "engine/physics2d/Physics2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

// Builds one seeded tile level twice, as engine colliders and as Box2D shapes, with the tile
// number as the common key between the two. A query is a function of the level, a query number and
// an optional output list: given a list it names the tiles it hit, for the comparison, and given
// null it just counts them, for the timing. main compares both sides first, then runs the
// benchmarks, which leave their CPU times in global arrays, and last prints ratios from those
// arrays. The level frame stands apart, with an engine and a level of its own built for each run.
ZURI_COUNTING_ALLOCATOR()

namespace {

using engine::Vector2;
using namespace engine::phys2d;

constexpr int kWidth = 200;
constexpr int kHeight = 100;
// Must stay below kWidth * kHeight: of the 20,000 cells 10,000 stay empty, and ray origins are
// drawn from those with a modulo by their number, which would otherwise be zero.
constexpr int kTiles = 10'000;
constexpr int kQueries = 1'000;
constexpr float kRayLength = 8;
// Full extents; SetAsBox takes half extents, so the raw side halves them.
const Vector2 kOverlapSize{0.9f, 1.8f};
const Vector2 kCastSize{0.9f, 1.8f};
constexpr float kCastLength = 8;
constexpr float kCastRadius = 0.5f;

// A tile has the same number i in ourIndex, in the raw fixtures' user data, in rawShapes and in
// the tree's user data. The comparison of hit sets rests on these four agreeing.
struct Level {
    std::unique_ptr<engine::Engine> engine;
    std::unordered_map<const Collider2D*, int> ourIndex;
    // Never stepped: the bodies are static and their fixtures can be queried as soon as they are
    // created.
    b2World raw{b2Vec2(0, 0)};
    // The same boxes in a bare tree, for the casts.
    b2DynamicTree rawTree;
    // Indexed by tile number, with vertices already in world coordinates, so the casts use
    // identity transforms. The tree refers to these by index and not by address, so the vector may
    // reallocate while it grows.
    std::vector<b2PolygonShape> rawShapes;
    std::vector<Vector2> rayOrigins, rayDirections, overlapCenters;
    // Cast starts that meet no tile (a start inside one is reported by us and skipped by raw Box2D).
    std::vector<Vector2> boxOrigins, circleOrigins, castDirections;
    // A tile far from every query, moved before each ray of the "after a move" run.
    engine::Transform* mover = nullptr;

    Level() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::EngineConfig config;
        config.dataDir = "/tmp";
        engine = std::make_unique<engine::Engine>(config);
        // The seed is fixed, so each run with the same standard library gets the same level and
        // queries. An extra draw anywhere below shifts all the draws after it.
        std::mt19937 random(20240607);
        std::vector<int> cells(kWidth * kHeight);
        std::iota(cells.begin(), cells.end(), 0);
        // After the shuffle the first kTiles entries are the filled cells and the rest are the
        // empty ones.
        std::shuffle(cells.begin(), cells.end(), random);
        std::vector<bool> filled(cells.size(), false);
        for (int i = 0; i < kTiles; ++i) {
            const int cell = cells[size_t(i)];
            filled[size_t(cell)] = true;
            // The centre of the cell, numbered row by row: cell 437 is column 37, row 2, so its
            // centre is (37.5, 2.5).
            const float x = float(cell % kWidth) + 0.5f, y = float(cell / kWidth) + 0.5f;
            auto* object = engine::GameObject::Create("tile");
            object->transform()->SetPosition({x, y, 0});
            ourIndex[object->AddComponent<BoxCollider2D>()] = i;

            // A default body definition is static, which is what the walls need.
            b2BodyDef def;
            def.position.Set(x, y);
            b2Body* body = raw.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            box.m_radius = 0; // exact, as ours
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.userData.pointer = uintptr_t(i);
            // CreateFixture clones the shape, so the local box may go out of scope.
            body->CreateFixture(&fixture);

            b2PolygonShape placed;
            placed.SetAsBox(0.5f, 0.5f, b2Vec2(x, y), 0);
            // Cleared before the copy and before ComputeAABB, since a polygon's radius would widen
            // both the shape and its bounds.
            placed.m_radius = 0;
            rawShapes.push_back(placed);
            b2AABB aabb;
            placed.ComputeAABB(&aabb, Identity(), 0);
            // The tile number itself is stored in the pointer; it is cast back and never
            // dereferenced.
            rawTree.CreateProxy(aabb, reinterpret_cast<void*>(uintptr_t(i)));
        }
        // Rays start in empty cells: raw Box2D does not report a ray's starting box.
        std::uniform_real_distribution<float> unit(0, 1);
        while (int(rayOrigins.size()) < kQueries) {
            // Skips the filled cells at the front of the shuffled list, so the origin's cell holds
            // no tile.
            const int cell = cells[size_t(kTiles) + random() % size_t(kWidth * kHeight - kTiles)];
            rayOrigins.push_back({float(cell % kWidth) + unit(random), float(cell / kWidth) + unit(random)});
            const float angle = unit(random) * 6.2831853f;
            rayDirections.push_back({std::cos(angle), std::sin(angle)});
        }
        for (int i = 0; i < kQueries; ++i)
            overlapCenters.push_back({unit(random) * kWidth, unit(random) * kHeight});
        // Rejection sampling: points are drawn until kQueries of them pass. It needs rawTree and
        // rawShapes complete, so it must come after the tile loop.
        while (int(boxOrigins.size()) < kQueries) {
            const Vector2 at{unit(random) * kWidth, unit(random) * kHeight};
            if (MeetsNothing(BoxAt(at)))
                boxOrigins.push_back(at);
        }
        while (int(circleOrigins.size()) < kQueries) {
            const Vector2 at{unit(random) * kWidth, unit(random) * kHeight};
            if (MeetsNothing(CircleAt(at)))
                circleOrigins.push_back(at);
        }
        for (int i = 0; i < kQueries; ++i) {
            const float angle = unit(random) * 6.2831853f;
            castDirections.push_back({std::cos(angle), std::sin(angle)});
        }
        // Has no entry in ourIndex, so a hit on it would make at() throw. No query gets there:
        // starts lie at 0 or above, and a sweep of length 8 with half a box of 0.9 reaches about
        // -8.9 at the lowest, far from -50.
        auto* far = engine::GameObject::Create("far");
        far->transform()->SetPosition({-50, -50, 0});
        far->AddComponent<BoxCollider2D>();
        mover = far->transform();
    }

    static const b2Transform& Identity() { return PhysicsWorld2D::Identity(); }
    // The position is baked into the vertices, so the result goes with an identity transform.
    static b2PolygonShape BoxAt(Vector2 at) {
        b2PolygonShape box;
        box.SetAsBox(kCastSize.x / 2, kCastSize.y / 2, b2Vec2(at.x, at.y), 0);
        box.m_radius = 0;
        return box;
    }
    static b2CircleShape CircleAt(Vector2 at) {
        b2CircleShape circle;
        circle.m_p.Set(at.x, at.y);
        circle.m_radius = kCastRadius;
        return circle;
    }
    // Clear of every tile by more than the touching slop.
    bool MeetsNothing(const b2Shape& shape) const {
        b2AABB aabb;
        shape.ComputeAABB(&aabb, Identity(), 0);
        // The bounds grow by the same 0.01 that the distance test uses, so that a tile just
        // outside the shape's own bounds but within the slop still becomes a candidate.
        aabb.lowerBound -= b2Vec2(0.01f, 0.01f);
        aabb.upperBound += b2Vec2(0.01f, 0.01f);
        // Callback for the tree query. With no candidates, clear keeps its initial true.
        struct Near {
            const Level* level;
            const b2Shape* shape;
            bool clear = true;
            bool QueryCallback(int32 id) {
                const auto& tile = level->rawShapes[uintptr_t(level->rawTree.GetUserData(id))];
                b2DistanceInput input;
                input.proxyA.Set(&tile, 0);
                input.proxyB.Set(shape, 0);
                input.transformA = input.transformB = Identity();
                // Takes the shapes' radii off the distance. Without it a circle would be measured
                // from its centre, and starts up to 0.5 too close would pass.
                input.useRadii = true;
                b2SimplexCache cache;
                // An empty cache makes b2Distance start afresh; the count must be set, as the
                // struct does not initialise it.
                cache.count = 0;
                b2DistanceOutput output;
                b2Distance(&output, &cache, &input);
                clear = output.distance > 0.01f;
                // False ends the query at the first tile that is too near, so a later distant tile
                // cannot set clear back to true.
                return clear;
            }
        } near{this, &shape};
        rawTree.Query(&near, aabb);
        return near.clear;
    }
};

// Built on first use, which main's comparison brings about before any benchmark is timed, and kept
// until the program exits.
Level& TheLevel() {
    static Level level;
    return level;
}

// Shared by our queries and overwritten by the next one, so entries must be read at once and just
// up to the returned count. An overlap box of 0.9 x 1.8 spans at most 2 columns and 3 rows, so 6
// tiles, well within 64.
std::array<RaycastHit2D, 64> ourHits;
std::array<Collider2D*, 64> ourFound;

int OurRay(Level& level, int i, std::vector<int>* out) {
    const int count = Physics2D::Raycast(level.rayOrigins[size_t(i)], level.rayDirections[size_t(i)],
                                         kRayLength, engine::LayerMask::Everything(), ourHits);
    // Skipped when timing, so the map lookups and the growing list add nothing to our side.
    if (out)
        for (int h = 0; h < count; ++h)
            out->push_back(level.ourIndex.at(ourHits[size_t(h)].collider));
    return count;
}

int OurOverlap(Level& level, int i, std::vector<int>* out) {
    const int count = Physics2D::OverlapBox(level.overlapCenters[size_t(i)], kOverlapSize, 0,
                                            engine::LayerMask::Everything(), ourFound);
    if (out)
        for (int h = 0; h < count; ++h)
            out->push_back(level.ourIndex.at(ourFound[size_t(h)]));
    return count;
}

struct RawRayCollector : b2RayCastCallback {
    std::vector<int>* out = nullptr;
    int count = 0;
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float) override {
        ++count;
        if (out)
            out->push_back(int(fixture->GetUserData().pointer));
        // Box2D clips the ray to the returned fraction: 1 keeps its full length, 0 would end it,
        // and the hit's own fraction would drop whatever lies farther.
        return 1; // every hit
    }
};

// QueryAABB reports fixtures by their bounds in the broad phase, which may be larger than the
// boxes, so each one gets an exact shape test before it counts.
struct RawOverlapCollector : b2QueryCallback {
    const b2PolygonShape* query = nullptr;
    // Left unset by its default constructor; RawOverlap sets it before the query and also uses it
    // to compute the bounds.
    b2Transform identity;
    std::vector<int>* out = nullptr;
    int count = 0;
    bool ReportFixture(b2Fixture* fixture) override {
        if (b2TestOverlap(fixture->GetShape(), 0, query, 0, fixture->GetBody()->GetTransform(), identity)) {
            ++count;
            if (out)
                out->push_back(int(fixture->GetUserData().pointer));
        }
        // True goes on to the next fixture; false would end the query.
        return true;
    }
};

int RawRay(Level& level, int i, std::vector<int>* out) {
    RawRayCollector collector;
    collector.out = out;
    const Vector2 from = level.rayOrigins[size_t(i)];
    const Vector2 to = from + level.rayDirections[size_t(i)] * kRayLength;
    level.raw.RayCast(&collector, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
    return collector.count;
}

int RawOverlap(Level& level, int i, std::vector<int>* out) {
    const Vector2 c = level.overlapCenters[size_t(i)];
    b2PolygonShape box;
    box.SetAsBox(kOverlapSize.x / 2, kOverlapSize.y / 2, b2Vec2(c.x, c.y), 0);
    box.m_radius = 0;
    RawOverlapCollector collector;
    collector.query = &box;
    collector.identity.SetIdentity();
    collector.out = out;
    b2AABB aabb;
    box.ComputeAABB(&aabb, collector.identity, 0);
    level.raw.QueryAABB(&collector, aabb);
    return collector.count;
}

int OurBoxCast(Level& level, int i, std::vector<int>* out) {
    const int count =
        Physics2D::BoxCast(level.boxOrigins[size_t(i)], kCastSize, 0, level.castDirections[size_t(i)],
                           kCastLength, engine::LayerMask::Everything(), ourHits);
    if (out)
        for (int h = 0; h < count; ++h)
            out->push_back(level.ourIndex.at(ourHits[size_t(h)].collider));
    return count;
}

int OurCircleCast(Level& level, int i, std::vector<int>* out) {
    const int count =
        Physics2D::CircleCast(level.circleOrigins[size_t(i)], kCastRadius, level.castDirections[size_t(i)],
                              kCastLength, engine::LayerMask::Everything(), ourHits);
    if (out)
        for (int h = 0; h < count; ++h)
            out->push_back(level.ourIndex.at(ourHits[size_t(h)].collider));
    return count;
}

// A raw tree query over the swept box, then b2ShapeCast against each candidate.
int RawCast(Level& level, const b2Shape& shape, Vector2 direction, std::vector<int>* out) {
    const b2Vec2 translation(direction.x * kCastLength, direction.y * kCastLength);
    b2AABB swept;
    shape.ComputeAABB(&swept, Level::Identity(), 0);
    // Stretches the bounds just on the side the shape moves to. For direction (-0.6, 0.8) the
    // translation is (-4.8, 6.4): the lower corner moves by (-4.8, 0) and the upper by (0, 6.4).
    swept.lowerBound += b2Min(translation, b2Vec2(0, 0));
    swept.upperBound += b2Max(translation, b2Vec2(0, 0));
    struct Sweep {
        Level* level;
        const b2Shape* shape;
        b2Vec2 translation;
        std::vector<int>* out;
        int count = 0;
        bool QueryCallback(int32 id) {
            const int index = int(uintptr_t(level->rawTree.GetUserData(id)));
            b2ShapeCastInput input;
            input.proxyA.Set(&level->rawShapes[size_t(index)], 0);
            input.proxyB.Set(shape, 0);
            input.transformA = input.transformB = Level::Identity();
            // The tile is proxy A and stands still; the cast shape is proxy B and moves.
            input.translationB = translation;
            b2ShapeCastOutput output;
            if (b2ShapeCast(&output, &input)) {
                ++count;
                if (out)
                    out->push_back(index);
            }
            // Goes on after a hit, since the cast collects all tiles along the way and not the
            // nearest.
            return true;
        }
    } sweep{&level, &shape, translation, out};
    level.rawTree.Query(&sweep, swept);
    return sweep.count;
}

int RawBoxCast(Level& level, int i, std::vector<int>* out) {
    // The temporary shape lives until RawCast returns, so the pointers the sweep keeps to it stay
    // valid.
    return RawCast(level, Level::BoxAt(level.boxOrigins[size_t(i)]), level.castDirections[size_t(i)], out);
}

int RawCircleCast(Level& level, int i, std::vector<int>* out) {
    return RawCast(level, Level::CircleAt(level.circleOrigins[size_t(i)]), level.castDirections[size_t(i)],
                   out);
}

// Each ray after a collider far from it moved.
int OurRayAfterMove(Level& level, int i, std::vector<int>* out) {
    // The x differs from the one before on each call, so the move is a real one: query 0 goes to
    // -52, query 1 to -50, and query 999 ends at -50 before the next batch starts at -52 again.
    // This needs kQueries to be even.
    level.mover->SetPosition({i % 2 ? -50.0f : -52.0f, -50, 0});
    return OurRay(level, i, out);
}

using Query = int (*)(Level&, int, std::vector<int>*);

// Compares tile numbers query by query and stops at the first difference, naming the query and
// both counts.
bool SameHitSets(const char* what, Query ours, Query raw) {
    Level& level = TheLevel();
    int64_t total = 0;
    for (int i = 0; i < kQueries; ++i) {
        std::vector<int> a, b;
        ours(level, i, &a);
        raw(level, i, &b);
        // The two sides may report hits in different orders. Sorting keeps duplicates, so a tile
        // reported twice by one side alone counts as a difference.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) {
            std::fprintf(stderr, "%s %d: %zu hits against raw Box2D's %zu\n", what, i, a.size(), b.size());
            return false;
        }
        total += int64_t(a.size());
    }
    std::printf("%s: identical hit sets, %lld hits over %d queries\n", what, static_cast<long long>(total),
                kQueries);
    return true;
}

// Indexes nanosPerBatch; kSlots must stay last, as it gives the array its size.
enum Slot {
    kRaysOurs,
    kRaysRaw,
    kOverlapsOurs,
    kOverlapsRaw,
    kBoxOurs,
    kBoxRaw,
    kCircleOurs,
    kCircleRaw,
    kRaysMoved,
    kSlots
};
// Nanoseconds for one batch of kQueries queries. An entry stays zero if its benchmark did not run,
// for instance when a filter left it out.
double nanosPerBatch[kSlots] = {};

// The thread's CPU time: on a shared, loaded machine the ratios then compare work, not waits.
double CpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// The library may call this several times with growing iteration counts; each call overwrites the
// slot, so the last one stands.
void Run(benchmark::State& state, Query query, int slot) {
    Level& level = TheLevel();
    int64_t hits = 0;
    int64_t batches = 0;
    const double start = CpuNanos();
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i)
            hits += query(level, i, nullptr);
        ++batches;
    }
    // The floor of 1 avoids a division by zero if the loop body never ran.
    nanosPerBatch[slot] = (CpuNanos() - start) / double(std::max<int64_t>(batches, 1));
    // Uses the sum of hits, so that the compiler cannot drop the queries as having no effect.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kQueries);
}

void RaysOurs(benchmark::State& state) {
    Run(state, OurRay, kRaysOurs);
}
void RaysRawBox2D(benchmark::State& state) {
    Run(state, RawRay, kRaysRaw);
}
void OverlapsOurs(benchmark::State& state) {
    Run(state, OurOverlap, kOverlapsOurs);
}
void OverlapsRawBox2D(benchmark::State& state) {
    Run(state, RawOverlap, kOverlapsRaw);
}
void BoxCastsOurs(benchmark::State& state) {
    Run(state, OurBoxCast, kBoxOurs);
}
void BoxCastsRawBox2D(benchmark::State& state) {
    Run(state, RawBoxCast, kBoxRaw);
}
void CircleCastsOurs(benchmark::State& state) {
    Run(state, OurCircleCast, kCircleOurs);
}
void CircleCastsRawBox2D(benchmark::State& state) {
    Run(state, RawCircleCast, kCircleRaw);
}
void RaysAfterAMoveElsewhere(benchmark::State& state) {
    Run(state, OurRayAfterMove, kRaysMoved);
}

// A level frame: static wall rows, triggers, kinematic bodies resting on the walls (sunk a little,
// so each holds a collision) and moved every frame, each with a listener; then two characters'
// queries. Made in its own engine, after the tile level's.
struct LevelFrame {
    // Counting is all the callbacks do, so their share of the frame is almost wholly the cost of
    // reaching them.
    struct Listener : engine::Behaviour, ContactListener2D {
        int64_t heard = 0;
        void OnTriggerStay2D(Collider2D&) override { ++heard; }
        void OnCollisionStay2D(Collision2D&) override { ++heard; }
    };

    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::Transform*> bodies;
    std::vector<Vector2> homes;
    std::array<RaycastHit2D, 16> hits;
    std::array<Collider2D*, 16> found{};
    int64_t frame = 0;

    // The wall count changes nothing but the number of rows: 2,000 walls make 20 rows up to y =
    // 76.5, and 8,000 make 80 rows up to y = 316.5. Triggers and bodies stay in the lowest 10
    // rows, so the two sizes differ just in walls away from the bodies.
    explicit LevelFrame(int walls) {
        engine::EngineConfig config;
        config.dataDir = "/tmp";
        engine = std::make_unique<engine::Engine>(config);
        // Rows of 100 boxes, 4 units apart.
        for (int i = 0; i < walls; ++i) {
            auto* wall = engine::GameObject::Create("wall");
            wall->transform()->SetPosition({float(i % 100) + 0.5f, float(i / 100) * 4 + 0.5f, 0});
            wall->AddComponent<BoxCollider2D>();
        }
        for (int i = 0; i < 100; ++i) {
            auto* trigger = engine::GameObject::Create("trigger");
            // Spans x 4 to 6 and y 1 to 3 in the first column and row, so it stands on top of the
            // wall row.
            trigger->transform()->SetPosition({float(i % 10) * 10 + 5, float(i / 10) * 4 + 2, 0});
            auto* box = trigger->AddComponent<BoxCollider2D>();
            box->SetSize({2, 2});
            box->SetIsTrigger(true);
        }
        for (int i = 0; i < 30; ++i) {
            auto* body = engine::GameObject::Create("body");
            // The body is 1 high, so its bottom is at 0.99 in the first row, 0.01 below the walls'
            // top at 1.
            const Vector2 home{float(i % 10) * 10 + 2, float(i / 10) * 4 + 1.49f};
            body->transform()->SetPosition({home.x, home.y, 0});
            body->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
            body->AddComponent<BoxCollider2D>()->SetSize({0.9f, 1});
            body->AddComponent<Listener>();
            bodies.push_back(body->transform());
            homes.push_back(home);
        }
        // The broad phase built before the first frame, so that a count of instructions over the
        // frames sees play only.
        PhysicsWorld2D::Get().ContactPass();
    }

    // Kept out of line, so that a count of instructions can be taken over it alone
    // (`valgrind --tool=callgrind --toggle-collect='*LevelFrame::Step*'`).
    [[gnu::noinline]] void Step() {
        ++frame;
        // Each body walks back and forth over 4 units, into and out of its trigger.
        const float offset = 2.0f * std::sin(float(frame) * 0.05f) + 2.0f;
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetPosition({homes[i].x + offset, homes[i].y, 0});
        PhysicsWorld2D& world = PhysicsWorld2D::Get();
        // Comes after the moves, so that the pass works on this frame's positions.
        world.ContactPass();
        const engine::LayerMask all = engine::LayerMask::Everything();
        // The characters stand where the first two bodies are. Each makes 30 rays, 5 overlaps and
        // 2 box casts, so a frame has 74 queries.
        for (int character = 0; character < 2; ++character) {
            const Vector2 at{homes[size_t(character)].x + offset, homes[size_t(character)].y};
            for (int r = 0; r < 30; ++r) {
                // Eight start points from -0.35 to 0.35 across the body's width. The first 16 rays
                // go down, from y = 1.49 to -0.01 and so through the wall row; the other 14
                // alternate left and right.
                const float spread = float(r % 8) * 0.1f - 0.35f;
                const Vector2 dir = r < 16 ? Vector2(0, -1) : Vector2(r % 2 ? 1.0f : -1.0f, 0);
                Physics2D::Raycast(at + Vector2(spread, 0), dir, 1.5f, all, hits);
            }
            for (int o = 0; o < 5; ++o)
                Physics2D::OverlapBox(at + Vector2(0, float(o) * 0.2f), {0.9f, 1}, 0, all, found);
            Physics2D::BoxCast(at, {0.9f, 1}, 0, {1, 0}, 2, all, hits);
            Physics2D::BoxCast(at, {0.9f, 1}, 0, {-1, 0}, 2, all, hits);
        }
    }
};

// Nanoseconds per frame: entry 0 for 2,000 walls, entry 1 for any other count.
double frameNanos[2] = {};

void LevelFrameOf(benchmark::State& state) {
    const int walls = int(state.range(0));
    LevelFrame level(walls);
    // Warm-up frames, kept out of the time and the allocation count, so that what the first frames
    // set up is not charged to the steady state.
    for (int i = 0; i < 3; ++i)
        level.Step();
    int64_t allocations = 0;
    int64_t frames = 0;
    const double start = CpuNanos();
    for (auto _ : state) {
        // Read right around Step, so allocations made by the benchmark loop itself are not
        // counted.
        const int64_t before = zuri::testing::Allocations();
        level.Step();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    const double elapsed = CpuNanos() - start;
    frameNanos[walls == 2000 ? 0 : 1] = elapsed / double(std::max<int64_t>(frames, 1));
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

} // namespace

BENCHMARK(RaysOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaysRawBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapsOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapsRawBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoxCastsOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoxCastsRawBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(CircleCastsOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(CircleCastsRawBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaysAfterAMoveElsewhere)->Unit(benchmark::kMicrosecond);
// Benchmarks run by default in the order they are registered, so this one, which makes another
// engine while the tile level's still exists, follows all those that query the tile level.
BENCHMARK(LevelFrameOf)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A mismatch ends the program with a failure before anything is timed, since times for
    // differing results would not be comparable.
    if (!SameHitSets("rays of length 8", OurRay, RawRay) ||
        !SameHitSets("box overlaps of 0.9 x 1.8", OurOverlap, RawOverlap) ||
        !SameHitSets("box casts of 0.9 x 1.8, length 8", OurBoxCast, RawBoxCast) ||
        !SameHitSets("circle casts of radius 0.5, length 8", OurCircleCast, RawCircleCast))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    // Gives 0 when the divisor's benchmark did not run, so a filtered run prints 0.00 instead of
    // dividing by zero.
    auto ratio = [](Slot a, Slot b) {
        return nanosPerBatch[b] > 0 ? nanosPerBatch[a] / nanosPerBatch[b] : 0.0;
    };
    // The targets are printed for the reader and not enforced: a ratio above its target still
    // exits with success.
    std::printf("ours/raw: rays %.2f, overlaps %.2f, box casts %.2f, circle casts %.2f (target <= 1.5)\n",
                ratio(kRaysOurs, kRaysRaw), ratio(kOverlapsOurs, kOverlapsRaw), ratio(kBoxOurs, kBoxRaw),
                ratio(kCircleOurs, kCircleRaw));
    // Both runs use the same rays, so whatever exceeds 1 is the price of taking in a move before
    // each ray.
    std::printf("rays after a move elsewhere / unmoved: %.2f (target <= 1.5)\n",
                ratio(kRaysMoved, kRaysOurs));
    // Needs both sizes; if a filter leaves one out, the line is not printed.
    if (frameNanos[0] > 0 && frameNanos[1] > 0)
        std::printf("level frame: %.1f us at 2,000 walls (target <= 100), %.1f us at 8,000: ratio %.2f "
                    "(target <= 1.2)\n",
                    frameNanos[0] / 1000, frameNanos[1] / 1000, frameNanos[1] / frameNanos[0]);
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
