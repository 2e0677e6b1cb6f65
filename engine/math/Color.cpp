#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Adding 2^23 to 0..255 leaves no fraction bits, so the sum is rounded in the current mode exactly
// as nearbyint rounds; this runs for every vertex drawn, where a library call per channel shows.
constexpr float kNoFraction = 8388608.0f;

#if !defined(__SSE2__)
std::uint8_t ToByte(float channel) {
    // max(0, NaN) is 0, so NaN lands on 0 instead of reaching the integer conversion.
    const float clamped = std::min(1.0f, std::max(0.0f, channel));
    return static_cast<std::uint8_t>(static_cast<int>((clamped * 255.0f + kNoFraction) - kNoFraction));
}
#endif

} // namespace

Color::operator Color32() const {
#if defined(__SSE2__)
    // All four channels at once; maxps yields its second operand for NaN, so NaN lands on 0.
    __m128 v = _mm_max_ps(_mm_setr_ps(r, g, b, a), _mm_setzero_ps());
    v = _mm_mul_ps(_mm_min_ps(v, _mm_set1_ps(1.0f)), _mm_set1_ps(255.0f));
    v = _mm_sub_ps(_mm_add_ps(v, _mm_set1_ps(kNoFraction)), _mm_set1_ps(kNoFraction));
    __m128i bytes = _mm_cvttps_epi32(v);
    bytes = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
    const std::uint32_t packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    return {std::uint8_t(packed), std::uint8_t(packed >> 8), std::uint8_t(packed >> 16),
            std::uint8_t(packed >> 24)};
#else
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
#endif
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = rgb.maxColorComponent();
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sector / 6.0f;
    if (h < 0.0f) {
        h += 1.0f;
    }
    // A tiny negative hue plus 1 rounds to 1 in float; keep the range half-open.
    if (h >= 1.0f) {
        h = 0.0f;
    }
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result{v, v, v, 1.0f};
    if (s > 0.0f) {
        float hue = (h - std::floor(h)) * 6.0f;
        // A hue a hair below a whole number wraps to exactly 6 in float, which is sector 0.
        if (hue >= 6.0f) {
            hue = 0.0f;
        }
        const float sector = std::floor(hue);
        const float f = hue - sector;
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (static_cast<int>(sector)) {
        case 0:
            result = {v, t, p};
            break;
        case 1:
            result = {q, v, p};
            break;
        case 2:
            result = {p, v, t};
            break;
        case 3:
            result = {p, q, v};
            break;
        case 4:
            result = {t, p, v};
            break;
        default:
            result = {v, p, q};
            break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

} // namespace engine
