/*
 * Builds a pair of deadly pipes with an opening between them and places it by normalised values.
 * The bottom pipe's mouth sits at the pair's origin and the top pipe's mouth above it, so moving
 * the pair shifts the opening while OnPipeHeightChanged alters only its size. Changing a
 * normalised value has no effect until the matching method is called, as RandomPosY does for the
 * position.
 */
#include "game/hub/minigames/scrolling/FlappyZuriPipe.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr float kPipeWidth = 1.4f;
constexpr float kPipeLength = 14;
constexpr engine::Color kPipeColor{0.35f, 0.75f, 0.35f, 1};
constexpr engine::Color kRimColor{0.2f, 0.55f, 0.25f, 1};

// A part whose box reaches `kPipeLength` from the part's origin, up (sign 1) or down (sign -1),
// with a wider rim at the opening.
engine::Transform* Part(engine::GameObject& pair, const char* name, float sign) {
    engine::GameObject* part = engine::GameObject::Create(name, pair.transform());
    part->SetLayer(engine::phys2d::PhysicsLayers::Deadly);
    auto* box = part->AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize({kPipeWidth, kPipeLength});
    // Half the length puts one end of the box exactly at the part's origin: centred at 7 or -7, it
    // covers 14 units away from the opening.
    box->SetOffset({0, sign * kPipeLength * 0.5f});
    box->SetIsTrigger(true);
    engine::GameObject* body = engine::GameObject::Create("Look", part->transform());
    body->transform()->SetLocalPosition({0, sign * kPipeLength * 0.5f, 0});
    auto* look = body->AddComponent<engine::SpriteRenderer>();
    look->size = {kPipeWidth, kPipeLength};
    look->color = kPipeColor;
    engine::GameObject* rim = engine::GameObject::Create("Rim", part->transform());
    // Centred 0.25 from the origin and 0.5 high, the rim ends flush with the mouth. It is 1.7 wide
    // against the box's 1.4, so its overhang does not kill.
    rim->transform()->SetLocalPosition({0, sign * 0.25f, -0.01f});
    auto* rimLook = rim->AddComponent<engine::SpriteRenderer>();
    rimLook->size = {kPipeWidth + 0.3f, 0.5f};
    rimLook->color = kRimColor;
    return part->transform();
}

} // namespace

void FlappyZuriPipe::OnPosYChanged() {
    engine::Transform* own = transform();
    // Only y is replaced, so the pair keeps its x and z.
    engine::Vector3 at = own->localPosition();
    at.y = GameUtil::Lerp(posYRange, normalizePosY);
    own->SetLocalPosition(at);
}

void FlappyZuriPipe::RandomPosY() {
    normalizePosY = engine::Random::value();
    OnPosYChanged();
}

void FlappyZuriPipe::OnPipeHeightChanged() {
    if (engine::Transform* top = topPipe.Get())
        top->SetLocalPosition({0, GameUtil::Lerp(heightRange, normalizeHeight), 0});
}

void FlappyZuriPipe::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "FlappyZuriPipe", [](engine::GameObject& object) {
        auto* pipe = object.AddComponent<FlappyZuriPipe>();
        pipe->posYRange = {-2.5f, 2.5f};
        // Equal ends make the opening 3.6 for every normalizeHeight; at a y of -2.5 it reaches
        // from -2.5 to 1.1.
        pipe->heightRange = {3.6f, 3.6f};
        pipe->bottomPipe = Part(object, "Bottom Pipe", -1);
        pipe->topPipe = Part(object, "Top Pipe", 1);
        // Called once topPipe is set, as it does nothing without it and the two mouths would meet
        // at the origin.
        pipe->OnPipeHeightChanged();
    });
}
