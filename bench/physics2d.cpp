// 2D queries over a tile level of 10,000 unit boxes: our world against the same queries through
// raw Box2D (a b2World of static boxes), after checking that both give the same hit sets.

#include "engine/physics2d/Physics2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

using engine::Vector2;
using namespace engine::phys2d;

constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr int kTiles = 10'000;
constexpr int kQueries = 1'000;
constexpr float kRayLength = 8;
const Vector2 kOverlapSize{0.9f, 1.8f};

struct Level {
    std::unique_ptr<engine::Engine> engine;
    std::unordered_map<const Collider2D*, int> ourIndex;
    b2World raw{b2Vec2(0, 0)};
    std::vector<Vector2> rayOrigins, rayDirections, overlapCenters;

    Level() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::EngineConfig config;
        config.dataDir = "/tmp";
        engine = std::make_unique<engine::Engine>(config);
        std::mt19937 random(20240607);
        std::vector<int> cells(kWidth * kHeight);
        std::iota(cells.begin(), cells.end(), 0);
        std::shuffle(cells.begin(), cells.end(), random);
        std::vector<bool> filled(cells.size(), false);
        for (int i = 0; i < kTiles; ++i) {
            const int cell = cells[size_t(i)];
            filled[size_t(cell)] = true;
            const float x = float(cell % kWidth) + 0.5f, y = float(cell / kWidth) + 0.5f;
            auto* object = engine::GameObject::Create("tile");
            object->transform()->SetPosition({x, y, 0});
            ourIndex[object->AddComponent<BoxCollider2D>()] = i;

            b2BodyDef def;
            def.position.Set(x, y);
            b2Body* body = raw.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            box.m_radius = 0; // exact, as ours
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.userData.pointer = uintptr_t(i);
            body->CreateFixture(&fixture);
        }
        // Rays start in empty cells: raw Box2D does not report a ray's starting box.
        std::uniform_real_distribution<float> unit(0, 1);
        while (int(rayOrigins.size()) < kQueries) {
            const int cell = cells[size_t(kTiles) + random() % size_t(kWidth * kHeight - kTiles)];
            rayOrigins.push_back({float(cell % kWidth) + unit(random), float(cell / kWidth) + unit(random)});
            const float angle = unit(random) * 6.2831853f;
            rayDirections.push_back({std::cos(angle), std::sin(angle)});
        }
        for (int i = 0; i < kQueries; ++i)
            overlapCenters.push_back({unit(random) * kWidth, unit(random) * kHeight});
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

std::array<RaycastHit2D, 64> ourHits;
std::array<Collider2D*, 64> ourFound;

int OurRay(Level& level, int i, std::vector<int>* out) {
    const int count = Physics2D::Raycast(level.rayOrigins[size_t(i)], level.rayDirections[size_t(i)],
                                         kRayLength, engine::LayerMask::Everything(), ourHits);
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
        return 1; // every hit
    }
};

struct RawOverlapCollector : b2QueryCallback {
    const b2PolygonShape* query = nullptr;
    b2Transform identity;
    std::vector<int>* out = nullptr;
    int count = 0;
    bool ReportFixture(b2Fixture* fixture) override {
        if (b2TestOverlap(fixture->GetShape(), 0, query, 0, fixture->GetBody()->GetTransform(), identity)) {
            ++count;
            if (out)
                out->push_back(int(fixture->GetUserData().pointer));
        }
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

using Query = int (*)(Level&, int, std::vector<int>*);

bool SameHitSets(const char* what, Query ours, Query raw) {
    Level& level = TheLevel();
    int64_t total = 0;
    for (int i = 0; i < kQueries; ++i) {
        std::vector<int> a, b;
        ours(level, i, &a);
        raw(level, i, &b);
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

double nanosPerBatch[4] = {};

void Run(benchmark::State& state, Query query, int slot) {
    Level& level = TheLevel();
    int64_t hits = 0;
    int64_t batches = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i)
            hits += query(level, i, nullptr);
        ++batches;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    nanosPerBatch[slot] = double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) /
                          double(std::max<int64_t>(batches, 1));
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kQueries);
}

void RaysOurs(benchmark::State& state) {
    Run(state, OurRay, 0);
}
void RaysRawBox2D(benchmark::State& state) {
    Run(state, RawRay, 1);
}
void OverlapsOurs(benchmark::State& state) {
    Run(state, OurOverlap, 2);
}
void OverlapsRawBox2D(benchmark::State& state) {
    Run(state, RawOverlap, 3);
}

} // namespace

BENCHMARK(RaysOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaysRawBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapsOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapsRawBox2D)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!SameHitSets("rays of length 8", OurRay, RawRay) ||
        !SameHitSets("box overlaps of 0.9 x 1.8", OurOverlap, RawOverlap))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    if (nanosPerBatch[1] > 0 && nanosPerBatch[3] > 0)
        std::printf("ours/raw: rays %.2f, overlaps %.2f (target <= 1.5)\n",
                    nanosPerBatch[0] / nanosPerBatch[1], nanosPerBatch[2] / nanosPerBatch[3]);
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
