#include "game/gadgets/collectibles/CollectibleUnit.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Disc.h"
#include "game/gadgets/collectibles/Collectible.h"

namespace {
constexpr engine::Color kGold{1.0f, 0.84f, 0.0f, 1};
constexpr float kRadius = 0.4f;
} // namespace

bool CollectibleUnit::IsCollected() const {
    const Collectible* token = collectible.Get();
    return token && token->IsCollected();
}

void CollectibleUnit::Start() {
    Unit::Start();
    if (GameLauncher::GameMode != GameMode::PlayLevel)
        return;
    Collectible* token = collectible.Get();
    if (!token)
        return;
    token->gameObject()->SetActive(enableInContainer);
    // A level scene of the main game may have left its units in their edit state; the token is
    // takeable from its first frame all the same (a second play-state entry changes nothing).
    token->SaveOriginPos();
    token->SetColliderEnabled(true);
}

void CollectibleUnit::ResetState() {
    if (Collectible* token = collectible.Get()) {
        token->ResetState();
        token->SetColliderEnabled(false);
    }
}

void CollectibleUnit::EnterPlayState() {
    Unit::EnterPlayState();
    if (Collectible* token = collectible.Get()) {
        token->SaveOriginPos();
        token->SetColliderEnabled(true);
    }
}

void CollectibleUnit::ResetRespawnState() {
    if (Collectible* token = collectible.Get())
        token->ResetState();
}

void CollectibleUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Collectible", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<CollectibleUnit>();
        unit->type = UnitType::Collectible;
        // Placed on a moving gadget, it rides along.
        unit->childable = true;
        // The token on a child of its own, so that the unit object stays put while a dead zone or a
        // moving parent carries the token.
        engine::GameObject* body = engine::GameObject::Create("Collectible", object.transform());
        body->tag = Collectible::kTag;
        auto* collider = body->AddComponent<engine::phys2d::CircleCollider2D>();
        collider->SetRadius(kRadius);
        collider->SetIsTrigger(true);
        // A kinematic body of its own lets it meet dead zones, which are triggers too.
        body->AddComponent<engine::phys2d::Rigidbody2D>()->bodyType =
            engine::phys2d::RigidbodyType2D::Kinematic;
        engine::GameObject* visual = engine::GameObject::Create("Visual", body->transform());
        auto* disc = visual->AddComponent<engine::Disc>();
        disc->radius = 0.3f;
        disc->color = kGold;
        auto* shaker = visual->AddComponent<Vibrator>();
        shaker->_x = true;
        auto* token = body->AddComponent<Collectible>();
        token->visualTF = visual->transform();
        token->mainCollider = collider;
        token->vibrator = shaker;
        token->normalRaidus = kRadius;
        token->followingRaidus = kRadius;
        unit->collectible = token;
    });
}
