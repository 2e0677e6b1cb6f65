/*
 * Builds the falling lamp of the opening scene and runs its chain catch in two phases held as
 * flags. BeingKnockDown opens the checking phase; Update measures the distance each frame,
 * switches to the following phase at the catch and then moves the chain along until a delayed call
 * clears both flags. Build resolves the chain before it adds the chain's sprite, because that
 * sprite is parented to the resolved transform.
 */
#include "game/story/PfSliceTwo00KnockDownableObject.h"

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/gadgets/GadgetLook.h"
#include "game/services/VeskSFX.h"
#include "game/story/StoryComponents.h"
#include "tween/TweenExt.h"

#include <cmath>

namespace {

// A lamp on a stand by the cells the scene names, falling like the shipped props.
void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    const engine::Vector2 at = fields.Point("position", {48, 45});
    const float minDist = fields.Number("minDist", 0.5f, 0, 100);
    engine::GameObject* root = StoryComponents::CreateRoot(context, "Knock Down Lamp");
    // Half a cell is added to reach the middle of the cell: the default (48, 45) puts the lamp at
    // (48.5, 45.5).
    root->transform()->SetPosition({at.x + 0.5f, at.y + 0.5f, 0});
    auto* collider = root->AddComponent<engine::phys2d::BoxCollider2D>();
    collider->SetSize({0.6f, 0.9f});
    collider->SetIsTrigger(true);
    auto* prop = root->AddComponent<PfSliceTwo00KnockDownableObject>();
    prop->thisCollider = collider;
    prop->minDist = minDist;
    engine::GameObject* visual = engine::GameObject::Create("Visual", root->transform());
    auto* look = visual->AddComponent<engine::SpriteRenderer>();
    look->SetSharedMaterial(GadgetLook::PlainMaterial("Opening Lamp", engine::Color(0.85f, 0.7f, 0.4f, 1)));
    look->size = {0.4f, 0.9f};
    prop->visualTF = visual->transform();
    prop->RefreshReference();
    if (engine::Transform* chain = prop->chainTF.Get()) {
        engine::GameObject* links = engine::GameObject::Create("Chain Look", chain);
        links->transform()->SetLocalPosition({0, 0, 0});
        auto* chainLook = links->AddComponent<engine::SpriteRenderer>();
        chainLook->SetSharedMaterial(
            GadgetLook::PlainMaterial("Opening Chain", engine::Color(0.6f, 0.6f, 0.65f, 1)));
        chainLook->size = {0.2f, 1.2f};
    }
}

} // namespace

void PfSliceTwo00KnockDownableObject::Register() {
    StoryComponents::Declare(FullName, {"chain"}, Build);
}

void PfSliceTwo00KnockDownableObject::RefreshReference() {
    if (TriggerTarget* target = StoryComponents::FirstTarget(chainTFKey, FullName))
        chainTF = target->transform();
}

void PfSliceTwo00KnockDownableObject::BeingKnockDown() {
    KnockDownableObject::BeingKnockDown();
    checking = true;
}

void PfSliceTwo00KnockDownableObject::Update() {
    engine::Transform* visual = visualTF.Get();
    engine::Transform* chain = chainTF.Get();
    // Losing either transform ends both phases, so nothing below has to test the pointers again.
    if (!visual || !chain) {
        checking = following = false;
        return;
    }
    if (checking) {
        const engine::Vector3 a = visual->position();
        const engine::Vector3 b = chain->position();
        // Depth is left out of the distance. With minDist 0.5, a gap of 0.3 by 0.3 measures about
        // 0.42 and catches, while 0.4 by 0.4 measures about 0.57 and does not.
        if (std::hypot(a.x - b.x, a.y - b.y) < minDist) {
            checking = false;
            following = true;
            // Taken at the moment of the catch, so the move at the end of this same frame puts the
            // chain exactly where it already is and it does not jump.
            offsetPos = a - b;
            ScreenShake::MediumShake();
            VeskSFX{chainSfx}.Play(gameObject());
            // The delayed call holds a reference and resolves it again, since the chain may be
            // destroyed during the wait.
            engine::Ref<engine::Transform> kept = chain;
            TweenExt::After(this, delayTime, [this, kept] {
                if (engine::Transform* gone = kept.Get())
                    gone->gameObject()->SetActive(false);
                checking = following = false;
            });
        }
    }
    if (following)
        chain->SetPosition(visual->position() - offsetPos);
}
