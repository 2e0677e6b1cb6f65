#include "game/gadgets/KittyEntrance.h"

#include "engine/core/Transform.h"

engine::Vector3 KittyEntrance::enterDirectionVector() const {
    return -transform()->right();
}

engine::Vector3 KittyEntrance::exitDirectionVector() const {
    return transform()->right();
}

engine::Vector3 KittyEntrance::kittySpawnPos() const {
    return transform()->position() + exitDirectionVector();
}
