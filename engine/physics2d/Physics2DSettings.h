#pragma once
// The 2D physics settings asset: the layer matrix and whether queries see triggers, with defaults
// that an optional JSON file overrides.

#include <array>
#include <cstdint>
#include <filesystem>

namespace engine::phys2d {

struct Physics2DSettings {
    static constexpr const char* kDefaultPath = "content/settings/Physics2DSettings.json";

    // Bit j of row i: layers i and j collide.
    std::array<uint32_t, 32> collisionMatrix;
    bool queriesHitTriggers = true;

    Physics2DSettings() { collisionMatrix.fill(0xFFFFFFFFu); }

    // A missing file gives the defaults silently; a malformed one, the defaults and one error
    // naming the file.
    static Physics2DSettings Load(const std::filesystem::path& path);
};

} // namespace engine::phys2d
