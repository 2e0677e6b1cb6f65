/*
 * Builds the small visual pieces that gadgets share: flat materials, a plus sign and lamps.
 * `AddLamp` builds on `AddLampLook` and adds a `ButtonLED` with an on and an off material, while
 * `AddLampLook` alone gives a square coloured directly through its sprite.
 */
#include "game/gadgets/GadgetLook.h"

#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

#include <memory>

std::shared_ptr<engine::Material> GadgetLook::PlainMaterial(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", name);
    material->SetColor(color);
    return material;
}

engine::GameObject* GadgetLook::AddSignMark(engine::Transform& parent) {
    const auto bar = [&](const char* name, engine::Vector2 size) {
        engine::GameObject* mark = engine::GameObject::Create(name, &parent);
        // The small z offset keeps the bars off the parent's own plane, where they would share its
        // depth.
        mark->transform()->SetLocalPosition({0, 0, -0.01f});
        auto* look = mark->AddComponent<engine::SpriteRenderer>();
        look->size = size;
        look->color = engine::Color(0.1f, 0.1f, 0.1f, 1);
        return mark;
    };
    bar("Minus", {0.5f, 0.1f});
    return bar("Plus", {0.1f, 0.5f});
}

engine::SpriteRenderer* GadgetLook::AddLampLook(engine::Transform& parent, engine::Vector2 at, float size) {
    engine::GameObject* lamp = engine::GameObject::Create("Lamp", &parent);
    lamp->transform()->SetLocalPosition({at.x, at.y, -0.01f});
    auto* look = lamp->AddComponent<engine::SpriteRenderer>();
    look->size = {size, size};
    look->color = kLampOff;
    return look;
}

ButtonLED* GadgetLook::AddLamp(engine::Transform& parent, engine::Vector2 at, float size) {
    engine::SpriteRenderer* look = AddLampLook(parent, at, size);
    // White replaces the dark tint from `AddLampLook`, so the lamp's colour is left to its
    // materials.
    look->color = engine::Color::white();
    auto* led = look->gameObject()->AddComponent<ButtonLED>();
    led->renderer = look;
    // Each lamp gets its own pair of materials, so recolouring one pair leaves other lamps alone.
    led->onMat = PlainMaterial("Lamp On", kLampOn);
    led->offMat = PlainMaterial("Lamp Off", kLampOff);
    look->SetSharedMaterial(led->offMat);
    return led;
}
