#pragma once
// A zone the copy cat may not enter: a carried copy cat is dropped, a walking one dies; the player's
// cat alone is untouched. Placed as a resizable zone unit.

#include "engine/core/Component.h"
#include "engine/physics2d/ContactListener2D.h"

class CopyCatForbitZone : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    static constexpr const char* kTemplatePath = "Units/Copy Cat Forbit Zone";

    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;

    static void RegisterTemplate();
};
