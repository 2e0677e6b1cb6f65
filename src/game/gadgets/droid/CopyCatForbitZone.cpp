/*
 * Keeps copy cats out of a rectangular trigger area and supplies the level unit that sizes it. On
 * contact, the zone works out whether the cat is the player's or a follower and hands the outcome
 * to that cat's own ability. The unit only keeps the collider and the drawn rectangle at the size
 * of the grid rectangle.
 */
#include "game/gadgets/droid/CopyCatForbitZone.h"

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Rectangle.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/abilities/ZuriCharacterCarryCopyCat.h"

void CopyCatForbitZone::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed() || !other.gameObject()->CompareTag("Player"))
        return;
    PlayerZuri* cat = other.GetComponentInParent<PlayerZuri>();
    if (!cat)
        return;
    // The player's cat returns here in either case, so it never reaches the follower branch below.
    // Only while its follow flag is set is the carry ability asked to remove the copy.
    if (cat->IsPlayer()) {
        if (cat->IsDurezoFollow)
            if (auto* carry = cat->FindAbility<ZuriCharacterCarryCopyCat>())
                carry->KillCopyCatByForbitZone();
        return;
    }
    // A cat without the follow ability passes through unaffected.
    if (auto* follow = cat->FindAbility<KittyCharacterFollowTarget>())
        follow->KillByForbitZone();
}

namespace {

// A zone unit whose collider and look take the rectangle's size.
class CopyCatForbitZoneUnit : public Unit {
public:
    engine::Ref<engine::phys2d::BoxCollider2D> zoneCollider;
    engine::Ref<engine::Transform> visualTF;

    // Collider and visual take the same size, so the area drawn is the area that acts.
    void UpdateVisual() override {
        const engine::Vector2 size = gridRect().worldSize();
        if (engine::phys2d::BoxCollider2D* collider = zoneCollider.Get())
            collider->SetSize(size);
        if (engine::Transform* visual = visualTF.Get())
            visual->SetLocalScale({size.x, size.y, 1});
        Unit::UpdateVisual();
    }
};

} // namespace

void CopyCatForbitZone::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Copy Cat Forbit Zone", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<CopyCatForbitZoneUnit>();
        unit->type = UnitType::CopyCatForbitZone;
        unit->reSizeable = true;
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        unit->zoneCollider = collider;
        // The listener shares the object with the trigger collider whose contacts it handles.
        object.AddComponent<CopyCatForbitZone>();
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        visual->AddComponent<engine::Rectangle>()->color = engine::Color(0.7f, 0.4f, 0.9f, 0.25f);
        unit->visualTF = visual->transform();
    });
}
