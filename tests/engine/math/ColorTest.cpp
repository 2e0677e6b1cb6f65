/*
 * Checks the colour types' arithmetic: conversion between RGB and HSV, rounding of float channels
 * to bytes and back, and the operators, interpolation and comparisons. Expected values are mostly
 * worked out by hand or compared through a round trip. Float colours may leave the range 0 to 1,
 * and several cases pin down where such values are kept and where they are clamped.
 */
#include "MathTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using engine::Color;
using engine::Color32;

TEST(ColorHsv, KnownHuesAndRoundTrips) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue runs from 0 to 1 in sixths. For {0.2, 0.4, 0.8} blue is the largest and the spread is
    // 0.6, so hue is (4 - 0.2 / 0.6) / 6, about 0.611, saturation 0.6 / 0.8 = 0.75 and value 0.8.
    const Case cases[] = {
        {{1, 0, 0}, 0, 1, 1},
        {{1, 1, 0}, 1.0f / 6, 1, 1},
        {{0, 1, 0}, 2.0f / 6, 1, 1},
        {{0, 1, 1}, 3.0f / 6, 1, 1},
        {{0, 0, 1}, 4.0f / 6, 1, 1},
        {{1, 0, 1}, 5.0f / 6, 1, 1},
        {{1, 0, 0.2f}, 1 - 0.2f / 6, 1, 1}, // just below red, wraps rather than going negative
        {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f},
        {{0.2f, 0.4f, 0.8f}, (4 + (0.2f - 0.4f) / 0.6f) / 6, 0.75f, 0.8f},
        {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, // grey: no hue, no saturation
        {{1, 1, 1}, 0, 0, 1},
        {{0, 0, 0}, 0, 0, 0},
        {{2, 1, 1}, 0, 0.5f, 2}, // HDR values keep their brightness
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rgb));
        // No expected value is negative, so an output that was left unwritten fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        EXPECT_GE(h, 0.0f);
        // Hue 1 is the same as 0 and must be returned as 0, so the range excludes its upper end.
        EXPECT_LT(h, 1.0f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
        // HSV carries no alpha, so the way back gives an opaque colour.
        EXPECT_EQ(back.a, 1.0f);
    }
}

TEST(ColorHsv, HueWrapsAndHdrFlagClamps) {
    EXPECT_TRUE(Color::HSVToRGB(1, 1, 1) == Color::red());
    // Whole turns are dropped: 2.5 is 0.5, and -1/6 below is 5/6, magenta.
    EXPECT_TRUE(Color::HSVToRGB(2.5f, 1, 1) == Color::HSVToRGB(0.5f, 1, 1));
    EXPECT_TRUE(Color::HSVToRGB(-1.0f / 6, 1, 1) == Color::magenta());
    // A hue a hair below 0 or 1 lands in the first sector, not past the last one.
    EXPECT_TRUE(Color::HSVToRGB(-1e-9f, 1, 1) == Color::red());
    // This is the largest float below 1. The tiny negative hue above is another case, since adding
    // 1 to it rounds to exactly 1.
    EXPECT_TRUE(Color::HSVToRGB(std::nextafter(1.0f, 0.0f), 1, 1) == Color::red());
    // Saturation 0 is grey whatever the hue.
    EXPECT_TRUE(Color::HSVToRGB(0.37f, 0, 0.25f) == Color(0.25f, 0.25f, 0.25f));

    const Color hdr = Color::HSVToRGB(0, 0.5f, 2);
    EXPECT_TRUE(hdr == Color(2, 1, 1));
    // The false flag turns HDR off: {2, 1, 1} has its red cut to 1, leaving white.
    const Color clamped = Color::HSVToRGB(0, 0.5f, 2, false);
    EXPECT_TRUE(clamped == Color(1, 1, 1));
}

TEST(Color32Conversion, RoundsHalfToEvenAfterClamping) {
    struct Case {
        float channel;
        int byte;
    };
    // 0.5 * 255 is 127.5, a tie that goes to the even 128, while 0.25 * 255 is 63.75 and simply
    // rounds up to 64. NaN gives 0, as negative input does.
    const Case cases[] = {
        {0, 0},
        {1, 255},
        {-0.5f, 0},
        {3, 255},
        {0.5f, 128},
        {0.25f, 64},
        {1.0f / 255, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case& c : cases) {
        const Color32 b = Color(c.channel, c.channel, c.channel, c.channel);
        EXPECT_EQ(b.r, c.byte) << c.channel;
        EXPECT_EQ(b.a, c.byte) << c.channel;
    }
    // Exact halves: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 253.5 -> 254, 254.5 -> 254.
    for (const int k : {0, 1, 2, 3, 100, 101, 253, 254}) {
        const float channel = (k + 0.5f) / 255.0f;
        // Dividing by 255 and multiplying back can miss the half in float, and the tie rule would
        // then go untested.
        ASSERT_EQ(channel * 255.0f, k + 0.5f) << "not an exact half; pick another k";
        const Color32 b = Color(channel, 0, 0, 1);
        EXPECT_EQ(b.r, k % 2 == 0 ? k : k + 1) << k;
    }
    // Each channel goes to its own byte.
    const Color32 mixed = Color(1, 0, 0.2f, 0.6f);
    EXPECT_EQ(mixed.r, 255);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_EQ(mixed.b, 51);
    EXPECT_EQ(mixed.a, 153);
}

TEST(Color32Conversion, EveryByteSurvivesARoundTrip) {
    for (int i = 0; i < 256; ++i) {
        const auto byte = static_cast<std::uint8_t>(i);
        // Blue runs opposite to red and the two are never equal, so swapped channels would show up
        // for every i.
        const Color c = Color32(byte, byte, 255 - i, byte);
        EXPECT_FLOAT_EQ(c.r, i / 255.0f);
        const Color32 back = c;
        ASSERT_EQ(back.r, i);
        ASSERT_EQ(back.b, 255 - i);
        ASSERT_EQ(back.a, i);
    }
}

TEST(ColorArithmetic, OperatorsLerpAndReaders) {
    const Color a{0.2f, 0.4f, 0.6f, 0.8f};
    const Color b{0.6f, 0.2f, 0.2f, 0.4f};
    // Results are not clamped: alpha reaches 1.2 here and red drops to -0.4 in the difference
    // below.
    EXPECT_TRUE(a + b == Color(0.8f, 0.6f, 0.8f, 1.2f));
    EXPECT_TRUE(a - b == Color(-0.4f, 0.2f, 0.4f, 0.4f));
    EXPECT_TRUE(a * b == Color(0.12f, 0.08f, 0.12f, 0.32f));
    EXPECT_TRUE(a * 2 == Color(0.4f, 0.8f, 1.2f, 1.6f));
    EXPECT_TRUE(2 * a == a * 2);
    EXPECT_TRUE(a / 2 == Color(0.1f, 0.2f, 0.3f, 0.4f));

    EXPECT_TRUE(Color::Lerp(a, b, 0.5f) == Color(0.4f, 0.3f, 0.4f, 0.6f));
    // Lerp limits t to 0..1, so -3 gives exactly a and 7 gives b.
    EXPECT_TRUE(Color::ExactlyEquals(Color::Lerp(a, b, -3), a));
    EXPECT_TRUE(Color::Lerp(a, b, 7) == b);
    // With t = 2 the step from a to b is taken twice: red is 0.2 + 2 * 0.4 = 1.0 and blue 0.6 - 2
    // * 0.4 = -0.2.
    EXPECT_TRUE(Color::LerpUnclamped(a, b, 2) == Color(1.0f, 0.0f, -0.2f, 0.0f));

    // Alpha counts for equality: transparent black is not black.
    EXPECT_FALSE(Color::clear() == Color::black());
    // The == operator tolerates a difference of 1e-6, which ExactlyEquals rejects, but not the
    // 0.01 in alpha tested below.
    EXPECT_TRUE(a == Color(0.2f + 1e-6f, 0.4f, 0.6f, 0.8f));
    EXPECT_FALSE(Color::ExactlyEquals(a, Color(0.2f + 1e-6f, 0.4f, 0.6f, 0.8f)));
    EXPECT_FALSE(a == Color(0.2f, 0.4f, 0.6f, 0.81f));

    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1);
    // Grayscale is a weighted sum, not an average: green alone gives 0.587, and white adds up to
    // 1.
    EXPECT_FLOAT_EQ(Color::green().grayscale(), 0.587f);
    EXPECT_FLOAT_EQ(Color(0.1f, 0.7f, 0.3f, 5).maxColorComponent(), 0.7f)
        << "alpha is not a colour component";
    EXPECT_TRUE(Color::ExactlyEquals(Color::gray(), Color::grey()));
    EXPECT_EQ(Color().a, 1.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

} // namespace
