#include "game/gadgets/GadgetLook.h"

#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

#include <memory>

namespace {
std::shared_ptr<engine::Material> Plain(const char* name, engine::Color color) {
    auto material =
        std::make_shared<engine::Material>(engine::Material("Universal Render Pipeline/Unlit", name));
    material->SetColor(color);
    return material;
}
} // namespace

ButtonLED* GadgetLook::AddLamp(engine::Transform& parent, engine::Vector2 at, float size) {
    engine::GameObject* lamp = engine::GameObject::Create("Lamp", &parent);
    lamp->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* look = lamp->AddComponent<engine::SpriteRenderer>();
    look->size = {size, size};
    auto* led = lamp->AddComponent<ButtonLED>();
    led->renderer = look;
    led->onMat = Plain("Lamp On", kLampOn);
    led->offMat = Plain("Lamp Off", kLampOff);
    look->SetSharedMaterial(led->offMat);
    return led;
}
