#include "game/gadgets/droid/SwapDroidUnit.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"

namespace {

constexpr engine::Color kDroidColor{0.8f, 0.85f, 0.9f, 1};
constexpr engine::Color kAreaColor{0.6f, 0.8f, 1.0f, 0.8f};

} // namespace

void SwapDroidUnit::ResetState() {
    if (SwapDroid* droid = swapDroid.Get())
        droid->ResetState();
}

void SwapDroidUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Swap Droid", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<SwapDroidUnit>();
        unit->type = UnitType::SwapDroid;
        engine::GameObject* droidObject = engine::GameObject::Create("Droid", object.transform());
        auto* area = droidObject->AddComponent<engine::phys2d::CircleCollider2D>();
        area->SetRadius(kAreaRadius);
        area->SetIsTrigger(true);
        droidObject->AddComponent<engine::phys2d::Rigidbody2D>()->bodyType =
            engine::phys2d::RigidbodyType2D::Kinematic;
        auto* droid = droidObject->AddComponent<SwapDroid>();
        droid->mainCollider = area;
        unit->swapDroid = droid;

        // The swap area, a dashed ring while the droid waits for the cat.
        engine::GameObject* disc = engine::GameObject::Create("Area Disc", droidObject->transform());
        auto* ring = disc->AddComponent<engine::Disc>();
        ring->type = engine::DiscType::Ring;
        ring->radius = kAreaRadius;
        ring->thickness = 0.05f;
        ring->dash.enabled = true;
        ring->dash.size = 0.4f;
        ring->dash.spacing = 0.3f;
        ring->color = kAreaColor;

        // The body lives beside the droid so that it can lag behind it.
        engine::GameObject* body = engine::GameObject::Create("Body", object.transform());
        droid->followTF = body->transform();
        engine::GameObject* visual = engine::GameObject::Create("Visual", body->transform());
        auto* shell = visual->AddComponent<engine::Disc>();
        shell->radius = 0.35f;
        shell->color = kDroidColor;
        engine::GameObject* faceObject = engine::GameObject::Create("Face", visual->transform());
        faceObject->transform()->SetLocalPosition({0, 0.05f, -0.01f});
        auto* face = faceObject->AddComponent<engine::Disc>();
        face->type = engine::DiscType::Arc;
        face->radius = 0.18f;
        face->thickness = 0.06f;
        auto* shaker = visual->AddComponent<Vibrator>();
        shaker->_x = true;
        engine::GameObject* line = engine::GameObject::Create("Line", body->transform());
        line->AddComponent<engine::Line>()->color = kAreaColor;
        line->SetActive(false);

        auto* look = droidObject->AddComponent<SwapDroidAnimation>();
        look->visualTF = visual->transform();
        look->vibrator = shaker;
        look->face = face;
        look->discTF = disc->transform();
        look->discBorder = ring;
        look->lineVFX = line;
        droid->mainAnimation = look;
        look->ResetState();
    });
}
