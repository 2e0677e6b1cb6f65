/*
 * Runs one box query around a character and filters the hits in place. The returned span points
 * into the caller's buffer, so it is valid only while that buffer lives and is not reused.
 */
#include "game/characters/abilities/CharacterBoxTest.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/characters/ZuriCharacter.h"

#include <algorithm>

std::span<engine::phys2d::Collider2D* const> CharacterBoxTest::Overlap(const ZuriCharacter& character,
                                                                       engine::LayerMask mask, Buffer& buffer,
                                                                       engine::Vector2 extraSize) {
    const ZuriBodyController* body = character.zuriController();
    if (!body)
        return {};
    const engine::Vector3 p = character.transform()->position();
    const int count = engine::phys2d::Physics2D::OverlapBox(
        engine::Vector2(p.x, p.y), body->BoundsSize() + extraSize, body->BoxAngle(), mask,
        std::span<engine::phys2d::Collider2D*>(buffer));
    const engine::Transform* own = character.transform();
    // Filtering follows the query, so a collider on the character's own transform still takes one
    // of the three slots: hits of own, A, B come back as A, B, in unchanged order.
    auto* end =
        std::remove_if(buffer.begin(), buffer.begin() + count,
                       [own](engine::phys2d::Collider2D* hit) { return !hit || hit->transform() == own; });
    return std::span<engine::phys2d::Collider2D* const>(buffer.data(),
                                                        static_cast<size_t>(end - buffer.begin()));
}
