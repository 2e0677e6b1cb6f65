/*
 * Registers the glass template by building an ordinary wall and then changing its tag and colour.
 */
#include "game/gadgets/surfaces/GlassUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void GlassUnit::RegisterTemplate() {
    engine::Template::Register("Units/Glass", "Glass", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<GlassUnit>();
        BuildWall(object, *unit, UnitType::Glass);
        // BuildWall has to come first, because colliderTF and visualTF are followed straight away.
        // The tag belongs on the collider's object, not on the unit's root.
        unit->colliderTF->gameObject()->tag = TAG;
        if (auto* look = unit->visualTF->GetComponent<engine::SpriteRenderer>())
            look->color = engine::Color(0.75f, 0.9f, 1, 0.6f);
    });
}
