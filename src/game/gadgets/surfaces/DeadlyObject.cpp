/*
 * Kills the character on a touching object tagged "Player"; removed colliders and tagged objects
 * without a character component are passed over.
 */
#include "game/gadgets/surfaces/DeadlyObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "game/characters/ZuriCharacter.h"

void DeadlyObject::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed())
        return;
    engine::GameObject* body = other.gameObject();
    if (!body->CompareTag("Player"))
        return;
    if (auto* character = body->GetComponent<ZuriCharacter>())
        character->Kill();
}
