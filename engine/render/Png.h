#pragma once
// PNG files: RGBA pixels (rows top to bottom) encoded to bytes and written atomically, and bytes
// decoded with damaged data and pictures over 4096 x 4096 refused.

#include "engine/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

class Png {
public:
    Png() = delete;

    // Larger pictures are refused: nothing the game ships comes near, and it bounds what a bad file costs.
    static constexpr int kMaxSize = 4096;

    // Empty when there is no picture (a side of 0, or a pixel count that does not match). An opaque
    // picture is written as RGB, without its alpha: a quarter less to compress, and read back opaque.
    static std::vector<uint8_t> Encode(int width, int height, std::span<const Color32> pixels,
                                       bool opaque = false);
    // Encodes and writes with engine::save::WriteFileAtomic. Throws SaveWriteError (also for no
    // picture); the old file is then untouched.
    static void Write(const std::filesystem::path& file, int width, int height,
                      std::span<const Color32> pixels, bool opaque = false);
    // None, with one error naming `label`, for empty, damaged or oversized data.
    static std::optional<PngImage> Decode(std::span<const uint8_t> bytes, const std::string& label);
    // None, with one error, when the file is missing, unreadable or not a sound PNG.
    static std::optional<PngImage> Read(const std::filesystem::path& file);
};

} // namespace engine
