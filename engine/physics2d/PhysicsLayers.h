/*
 * One macro table is expanded twice inside a struct, first into integer constants and then into an
 * array of index and name rows, so a constant and its row cannot drift apart. Code uses the
 * constants at compile time, as the default raycast mask does, while the settings constructor
 * walks the array to fill its name table. A new row therefore reaches both, and its index must lie
 * in 0..31 and be unused, since it picks a slot among 32 names.
 */
#pragma once
// The named 2D layers as constants, so that code writes `PhysicsLayers::Platforms`, never a bare
// number. The same table gives the names Physics2DSettings falls back on when its file names none;
// the shipped settings file holds exactly this table (a test pins that).

#include <array>
#include <string_view>

namespace engine::phys2d {

// Constant name, index, the layer's name in content.
#define ZURI_PHYSICS_LAYERS(X)                                                                               \
    X(Default, 0, "Default")                                                                                 \
    X(IgnoreRaycast, 2, "Ignore Raycast")                                                                    \
    X(Player, 3, "Player")                                                                                   \
    X(Tube, 7, "Tube")                                                                                       \
    X(Platforms, 8, "Platforms")                                                                             \
    X(Props, 9, "Props")                                                                                     \
    X(Damagable, 10, "Damagable")                                                                            \
    X(OneWayPlatforms, 11, "OneWayPlatforms")                                                                \
    X(Projectiles, 12, "Projectiles")                                                                        \
    X(Enemies, 13, "Enemies")                                                                                \
    X(Deadly, 14, "Deadly")                                                                                  \
    X(MovingObjects, 17, "MovingObjects")                                                                    \
    X(MovingPlatforms, 18, "MovingPlatforms")                                                                \
    X(MovingOneWayPlatforms, 20, "MovingOneWayPlatforms")                                                    \
    X(MidHeightOneWayPlatforms, 26, "MidHeightOneWayPlatforms")                                              \
    X(Pushables, 27, "Pushables")                                                                            \
    X(Stairs, 28, "Stairs")                                                                                  \
    X(JellyBlock, 29, "JellyBlock")                                                                          \
    X(TestBlock, 30, "TestBlock")

struct NamedLayer {
    // The layer number, not the row's place in the array: the numbers have gaps, so "Ignore
    // Raycast" is layer 2 but sits at position 1.
    int index;
    // Views a string literal, which lives as long as the program. It may differ from the
    // constant's spelling, as "Ignore Raycast" does, and lookups by name compare this text.
    std::string_view name;
};

struct PhysicsLayers {
#define ZURI_LAYER_CONSTANT(constant, index, name) static constexpr int constant = index;
    // The Player row becomes `static constexpr int Player = 3;` here and `NamedLayer{3,
    // "Player"},` in the array below, whose length is deduced from the number of rows.
    ZURI_PHYSICS_LAYERS(ZURI_LAYER_CONSTANT)
#undef ZURI_LAYER_CONSTANT

#define ZURI_LAYER_ROW(constant, index, name) NamedLayer{index, name},
    static constexpr std::array kNamed{ZURI_PHYSICS_LAYERS(ZURI_LAYER_ROW)};
#undef ZURI_LAYER_ROW
};

} // namespace engine::phys2d
