#pragma once
// What touches a character: a box at the character's position of its controller's bounds (plus an
// offset), turned by the angle between the character's up and world up, into a buffer of three hits.
// The character's own colliders are left out of the answer.

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

#include <array>
#include <span>

namespace engine::phys2d {
class Collider2D;
}
class ZuriCharacter;

class CharacterBoxTest {
public:
    static constexpr int kHits = 3;
    using Buffer = std::array<engine::phys2d::Collider2D*, kHits>;

    // The hits in result order, without the character's own transform; empty without a controller.
    static std::span<engine::phys2d::Collider2D* const> Overlap(const ZuriCharacter& character,
                                                                engine::LayerMask mask, Buffer& buffer,
                                                                engine::Vector2 extraSize = {});
};
