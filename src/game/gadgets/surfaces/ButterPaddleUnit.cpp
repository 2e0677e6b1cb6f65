/*
 * Fits a butter paddle's colliders and look to the unit's rectangle and builds the object tree
 * they live in. The visual update works out the bar's length in its own axes, passes it to the
 * chosen look and scales the paddle part by it. The template also binds the paddle's trigger to
 * the hang check, which matters only for a paddle that bounces downwards.
 */
#include "game/gadgets/surfaces/ButterPaddleUnit.h"

#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Line.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/KittyCharacterStickToButter.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/surfaces/StretchSliceVisual.h"

void ButterPaddleUnit::UpdateVisual() {
    const int facing = GetToggleState(TOGGLE_DIRECTION_4);
    // Facings 1 (Right) and 3 (Left) stand the bar upright, while its parts are measured in the
    // axes of the turned visual. The rotated size makes up for that: a rectangle 1 wide and 3 high
    // is a bar 3 long and 1 thick.
    const engine::Vector2Int cells = facing == 1 || facing == 3 ? gridRect().sizeRot90() : gridRect().size();
    const engine::Vector2 size(static_cast<float>(cells.x), static_cast<float>(cells.y));
    SetVisualSize(size);
    // The colliders are one unit long in the paddle's own axes; the paddle's x scale is the length.
    if (ButterPaddle* bar = paddle.Get()) {
        engine::Transform* stretched = bar->transform();
        stretched->SetLocalScale({size.x, 1, stretched->localScale().z});
    }
    // The x size stays 1 because the paddle's scale already carries the length, also for the
    // obstacle, which is its child. At length 3, a collider size of 3 would come out 9 long.
    for (engine::phys2d::BoxCollider2D* collider : {bounceCollider.Get(), obstacleCollider.Get()})
        if (collider)
            collider->SetSize({1, collider->size().y});
    Unit::UpdateVisual();
    // Done after the base update, so the turned visual ends up active whatever that update did.
    if (engine::Transform* shown = visualTF.Get())
        shown->gameObject()->SetActive(true);
}

void ButterPaddleUnit::SetVisualSize(engine::Vector2 size) {
    // State 1 picks the look with the bottom, any other value the one without. Only the look being
    // shown is resized; the hidden one keeps its last size.
    const bool bottom = GetToggleState(TOGGLE_BOTTOM) == 1;
    SliceVisual* without = sliceVisualNoBottom.Get();
    SliceVisual* with = sliceVisualWithBottom.Get();
    if (without)
        without->gameObject()->SetActive(!bottom);
    if (with)
        with->gameObject()->SetActive(bottom);
    if (SliceVisual* shown = bottom ? with : without)
        shown->SetVisualSize(size.x, size.y);
}

// The look just revealed may still have an old size, so a change of the bottom needs a full visual
// update and not just a switch of objects.
void ButterPaddleUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_BOTTOM)
        UpdateVisual();
}

void ButterPaddleUnit::HangCat(ButterPaddle* paddle) {
    // The direction is checked when the trigger fires, so the template can bind this to every
    // paddle whichever way it is turned later.
    if (!paddle || paddle->bounceDirection() != Direction::DOWN)
        return;
    // The cat is looked up afresh on each trigger; a missing manager, cat or ability ends the call
    // without effect.
    auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    PlayerZuri* cat = players ? players->playerZuri() : nullptr;
    if (!cat)
        return;
    if (auto* hang = cat->FindAbility<KittyCharacterStickToButter>())
        hang->EnterSticky(paddle);
}

void ButterPaddleUnit::RegisterTemplate() {
    engine::Template::Register("Units/ButterPaddle", "ButterPaddle", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ButterPaddleUnit>();
        unit->type = UnitType::ButterPaddle;
        unit->reSizeable = true;
        unit->size = {3, 1};
        engine::GameObject* turned = engine::GameObject::Create("Visual", object.transform());
        turned->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
        unit->visualTF = turned->transform();

        engine::GameObject* bar = engine::GameObject::Create("Paddle", turned->transform());
        bar->tag = ButterPaddle::TAG;
        bar->SetLayer(engine::phys2d::PhysicsLayers::Props);
        auto* bounce = bar->AddComponent<engine::phys2d::BoxCollider2D>();
        bounce->SetSize({1, 1});
        unit->bounceCollider = bounce;
        auto* paddle = bar->AddComponent<ButterPaddle>();
        unit->paddle = paddle;
        // The callback is stored on the paddle itself, so it holds a Ref and not a raw pointer;
        // HangCat accepts the null that a dead Ref gives.
        engine::Ref<ButterPaddle> fired(paddle);
        paddle->onTrigger = [fired] { HangCat(fired.Get()); };
        engine::GameObject* obstacle = engine::GameObject::Create("Obstacle", bar->transform());
        obstacle->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
        auto* solid = obstacle->AddComponent<engine::phys2d::BoxCollider2D>();
        // Slightly thinner than the bounce box: 0.9 against 1 leaves the bounce box 0.05 further
        // out on either face, so it is met before the solid one.
        solid->SetSize({1, 0.9f});
        unit->obstacleCollider = solid;

        // A sibling of the paddle part, not its child, so the length scale doesn't distort the
        // arrow or stretch the looks a second time; they get their length from SetVisualSize.
        engine::GameObject* squash = engine::GameObject::Create("Squash", turned->transform());
        paddle->animateTf = squash->transform();
        const auto look = [&](const char* name, float inset) {
            engine::GameObject* shown = engine::GameObject::Create(name, squash->transform());
            auto* sprite = shown->AddComponent<engine::SpriteRenderer>();
            sprite->size = {1, inset};
            sprite->color = engine::Color(0.98f, 0.85f, 0.3f, 1);
            return shown->AddComponent<StretchSliceVisual>();
        };
        unit->sliceVisualNoBottom = look("Look", 0.8f);
        unit->sliceVisualWithBottom = look("Look With Bottom", 1);
        // The arrow of the bounce direction.
        engine::GameObject* arrow = engine::GameObject::Create("Arrow", squash->transform());
        // The small z offset keeps the arrow out of the plane of the looks.
        arrow->transform()->SetLocalPosition({0, 0, -0.02f});
        auto* line = arrow->AddComponent<engine::Line>();
        line->start = {0, -0.25f, 0};
        line->end = {0, 0.3f, 0};
        line->color = engine::Color(0.55f, 0.35f, 0.1f, 1);

        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {
            {TOGGLE_DIRECTION_4, "Direction", {"Up", "Right", "Down", "Left"}},
            {TOGGLE_BOTTOM, "Bottom", {"Hidden", "Visible"}},
        };
    });
}
