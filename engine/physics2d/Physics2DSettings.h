#pragma once
// The 2D physics settings asset: the layer names, the layer matrix and whether queries see
// triggers, with defaults that an optional JSON file overrides.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::phys2d {

struct Physics2DSettings {
    // Below the content folder.
    static constexpr const char* kContentFile = "settings/Physics2DSettings.json";

    // Index → name; "" for an unnamed layer. The defaults are the named layers of PhysicsLayers.
    std::array<std::string, 32> layerNames;
    // Bit j of row i: layers i and j collide.
    std::array<uint32_t, 32> collisionMatrix;
    bool queriesHitTriggers = true;

    Physics2DSettings();

    // -1 for a name no layer has.
    int LayerOf(std::string_view name) const;

    // A missing file gives the defaults silently; one that is not JSON or not of the file's shape,
    // the defaults and one error naming the file. A bad entry of the layer table or the matrix is
    // skipped with one error naming the file and the entry, and the rest is used.
    static Physics2DSettings Load(const std::filesystem::path& path);
    // The file's text read as Load reads it; `source` names it in errors.
    static Physics2DSettings Parse(std::string_view text, const std::string& source);
    // The shipped file, found below the content folder.
    static Physics2DSettings LoadShipped();
};

} // namespace engine::phys2d
