#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    // Written so that NaN fails both tests and lands on 0 instead of reaching the integer conversion.
    const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(Mathf::RoundToInt(clamped * 255.0f));
}

} // namespace

Color::operator Color32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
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
