/*
 * Counts the hits; an override that skips this base method leaves `damageCount()` unchanged.
 */
#include "game/gadgets/Damagable.h"

void Damagable::Damage() {
    ++damageCount_;
}
