#pragma once
// Pixels in memory (RGBA, 8 bits per channel, rows top to bottom) that draws can sample; back-ends
// upload them again whenever `version` changes.

#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    virtual ~Texture() = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

protected:
    Texture();
    void Resize(int width, int height);
    void Touch() { ++version_; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;

private:
    uint64_t version_ = 1;
    uint64_t id_;
};

} // namespace engine
