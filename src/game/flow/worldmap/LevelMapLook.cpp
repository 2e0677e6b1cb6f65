/*
 * Keeps the map's looks in one constant table, finds them by exact name and copies a found look's
 * colour and size onto a sprite renderer. The label colours stand apart from the table, as they go
 * to text. Named returns references to static objects, so they stay valid until the program ends.
 */
#include "game/flow/worldmap/LevelMapLook.h"

#include "engine/render/SpriteRenderer.h"

#include <array>

namespace {

// Nodes are 8 units across, the hidden sign 3, lines 1.5 high (their width follows their nodes).
const std::array<LevelMapLook, 12>& Looks() {
    // Built on the first call, so a static object in another source file can ask for a look while
    // it is being initialised.
    static const std::array<LevelMapLook, 12> looks{{
        {"main lock", engine::Color(0.35f, 0.35f, 0.4f, 1), {8, 8}},
        {"main unlock", engine::Color(0.95f, 0.75f, 0.3f, 1), {8, 8}},
        {"main played", engine::Color(0.4f, 0.8f, 0.4f, 1), {8, 8}},
        {"branch lock", engine::Color(0.3f, 0.3f, 0.45f, 1), {6, 6}},
        {"branch unlock", engine::Color(0.55f, 0.65f, 0.95f, 1), {6, 6}},
        {"branch played", engine::Color(0.35f, 0.75f, 0.85f, 1), {6, 6}},
        {"hidden unactive", engine::Color(0.5f, 0.5f, 0.5f, 1), {3, 3}},
        {"hidden active", engine::Color(1, 0.9f, 0.2f, 1), {3, 3}},
        {"line main lock", engine::Color(0.3f, 0.3f, 0.35f, 1), {1, 1.5f}},
        {"line main unlock", engine::Color(0.9f, 0.85f, 0.7f, 1), {1, 1.5f}},
        {"line branch lock", engine::Color(0.25f, 0.25f, 0.4f, 1), {1, 1}},
        {"line branch unlock", engine::Color(0.6f, 0.7f, 0.95f, 1), {1, 1}},
    }};
    return looks;
}

} // namespace

void LevelMapLook::ApplyTo(engine::SpriteRenderer& renderer, bool keepSize) const {
    renderer.color = color;
    if (!keepSize)
        renderer.size = size;
}

const LevelMapLook& LevelMapLook::Named(std::string_view name) {
    for (const LevelMapLook& look : Looks())
        if (look.name == name)
            return look;
    // A misspelt name gives no error: "Main lock" with a capital draws as a white 1 by 1 square.
    static const LevelMapLook plain{"plain", engine::Color::white(), {1, 1}};
    return plain;
}

engine::Color LevelMapLook::LabelUnplayColor() {
    return engine::Color(1, 1, 1, 1);
}

engine::Color LevelMapLook::LabelPlayColor() {
    return engine::Color(0.6f, 0.95f, 0.6f, 1);
}
