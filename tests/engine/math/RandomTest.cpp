#include "MathTestSupport.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

// Recorded once from this implementation. Replays of saved runs depend on these never changing, so a
// failure here means the generator or a mapping changed, not that the table needs refreshing.
TEST(RandomPinned, FirstOutputsForSeedOne) {
    Random::ResetForTests();
    EXPECT_EQ(Random::seed(), 1u);
    const std::uint32_t raw[] = {1791095845u, 4282876139u, 3093770124u, 4005303368u, 491263u};
    for (const std::uint32_t expected : raw) {
        EXPECT_EQ(Random::Engine()(), expected);
    }

    Random::ResetForTests();
    const float values[] = {0.41702199f, 0.997184813f, 0.720324516f, 0.932557344f, 0.00011438108f};
    for (const float expected : values) {
        EXPECT_EQ(Random::value(), expected);
    }

    Random::ResetForTests();
    const int ints[] = {5, 9, 4, 8, 3, 3, 1, 1};
    for (const int expected : ints) {
        EXPECT_EQ(Random::Range(0, 10), expected);
    }

    Random::ResetForTests();
    const float floats[] = {-0.829780102f, 4.97184849f, 2.20324516f, 4.32557297f};
    for (const float expected : floats) {
        EXPECT_EQ(Random::Range(-5.0f, 5.0f), expected);
    }

    Random::ResetForTests();
    EXPECT_TRUE(Vector2::ExactlyEquals(Random::insideUnitCircle(), {0.440649033f, 0.865114689f}));
    EXPECT_TRUE(Vector3::ExactlyEquals(Random::onUnitSphere(), {-0.438877076f, -0.604695439f, 0.664627969f}));
    // sin and cos may differ in the last bit between C libraries, so this one is pinned to a few ulps.
    const Quaternion q = Random::rotationUniform();
    EXPECT_FLOAT_EQ(q.x, -0.306040972f);
    EXPECT_FLOAT_EQ(q.y, 0.71384269f);
    EXPECT_FLOAT_EQ(q.z, -0.152108401f);
    EXPECT_FLOAT_EQ(q.w, -0.611253202f);
}

// A longer stretch, folded into one number: a last-bit change in any mapping shows up here even when
// the first few values happen to survive it.
TEST(RandomPinned, ChecksumOfAThousandDrawsForSeedOne) {
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    Random::ResetForTests();
    for (int i = 0; i < 1000; ++i) {
        mix(std::bit_cast<std::uint32_t>(Random::value()));
        mix(static_cast<std::uint32_t>(Random::Range(-1000000, 3 + (i % 500) * 4000000)));
        mix(std::bit_cast<std::uint32_t>(Random::Range(-3.5f, 12.25f)));
    }
    EXPECT_EQ(hash, 2793176701673416282ull);
}

std::vector<std::uint32_t> Draw(std::uint64_t seed, int count) {
    Random::InitState(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Random::Engine()());
    }
    return out;
}

TEST(RandomSeeding, SameSeedSameStreamAndTheFoldTo32Bits) {
    EXPECT_EQ(Draw(42, 16), Draw(42, 16));
    EXPECT_NE(Draw(42, 16), Draw(43, 16));
    // The two halves are combined by xor, so these pairs are the same generator seed...
    EXPECT_EQ(Draw(0x100000001ull, 8), Draw(0, 8));
    EXPECT_EQ(Draw(0xFFFFFFFF00000000ull, 8), Draw(0xFFFFFFFFull, 8));
    // ...while the high half alone still counts.
    EXPECT_NE(Draw(0x500000000ull, 8), Draw(0, 8));

    Random::InitState(0x123456789abcdefull);
    EXPECT_EQ(Random::seed(), 0x123456789abcdefull) << "the full seed is reported, not the folded one";

    // Re-seeding midway restarts the stream rather than continuing it.
    Random::InitState(7);
    const float first = Random::value();
    Random::value();
    Random::InitState(7);
    EXPECT_EQ(Random::value(), first);
}

TEST(RandomRanges, IntMaxExcludedAndDegenerateSpans) {
    Random::InitState(99);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int r = Random::Range(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        ++counts[static_cast<std::size_t>(r)];
    }
    for (const int count : counts) {
        EXPECT_GT(count, 800) << "every value in the span should come up";
    }
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Random::Range(5, 6), 5);
        const int negative = Random::Range(-10, -5);
        EXPECT_GE(negative, -10);
        EXPECT_LT(negative, -5);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(-1, -4), -1);

    // The widest spans do not overflow.
    const int lo = std::numeric_limits<int>::min();
    const int hi = std::numeric_limits<int>::max();
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        const int r = Random::Range(lo, hi);
        EXPECT_LT(r, hi);
        sawNegative |= r < 0;
        sawPositive |= r > 0;
        EXPECT_GE(Random::Range(hi - 1, hi), hi - 1);
    }
    EXPECT_TRUE(sawNegative && sawPositive);

    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        // Reversed bounds are allowed and stay between them.
        const float reversed = Random::Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
}

TEST(RandomShapes, PointsAndRotationsStayOnTheirSets) {
    Random::InitState(2024);
    int quadrants[4] = {};
    for (int i = 0; i < 2000; ++i) {
        const Vector2 c = Random::insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        ++quadrants[(c.x >= 0 ? 1 : 0) + (c.y >= 0 ? 2 : 0)];
        const Vector3 s = Random::insideUnitSphere();
        ASSERT_LE(s.sqrMagnitude(), 1.0f);
        const Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-6f);
        const Quaternion q = Random::rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    for (const int count : quadrants) {
        EXPECT_GT(count, 400);
    }
}

} // namespace
