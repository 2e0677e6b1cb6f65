#pragma once
// How wide glyphs are and how tall lines are at a font size; layout depends on nothing else, so
// tests use FixedMetrics and get exact numbers.

#include <memory>

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Advance(char32_t codepoint, float size) const = 0;
    virtual float LineHeight(float size) const = 0;
    // Distance from a line's top to its baseline.
    virtual float Ascent(float size) const = 0;
};

// Every glyph advances 0.5 × size; a line is `size` high with the baseline at 0.8 × size.
class FixedMetrics final : public FontMetrics {
public:
    float Advance(char32_t, float size) const override { return 0.5f * size; }
    float LineHeight(float size) const override { return size; }
    float Ascent(float size) const override { return 0.8f * size; }
};

} // namespace engine
