/*
 * Builds the portal from plain shapes and keeps its target scene both in the unit's string data
 * and on the live portal. Loading copies the stored name to the portal, and an edit writes both.
 * ResetState leaves the portal at full size with contact on; EnterPlayState then closes it if it
 * has a source. The cross follows the portal's scale by itself, so Activate and DeActivate need
 * not know of it.
 */
#include "game/gadgets/exits/ExitPortalUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Disc.h"
#include "engine/render/Rectangle.h"

namespace {
constexpr engine::Color kRingOuter{0.45f, 0.8f, 1.0f, 1};
constexpr engine::Color kRingInner{0.75f, 0.95f, 1.0f, 1};
// Used for every portal built by BuildPortal, whatever ring colours the caller passes.
constexpr engine::Color kCrossColor{0.85f, 0.35f, 0.35f, 1};
} // namespace

void ExitPortalUnit::LoadStringsData() {
    Unit::LoadStringsData();
    if (ExitPortal* portal = exitPortal.Get())
        portal->targetScene = GetStringData(TARGET_SCENE);
}

// The live portal answers for the target scene; without one the question goes to the base class,
// like any other key.
std::optional<std::string> ExitPortalUnit::GetProperty(const std::string& key) {
    if (key == TARGET_SCENE)
        if (const ExitPortal* portal = exitPortal.Get())
            return portal->targetScene;
    return Unit::GetProperty(key);
}

void ExitPortalUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key == TARGET_SCENE)
        SetExitPortalTargetScene(value);
}

void ExitPortalUnit::SetExitPortalTargetScene(const std::string& scene) {
    if (ExitPortal* portal = exitPortal.Get())
        portal->targetScene = scene;
    // Stored even when there is no portal, so that LoadStringsData can hand the name over later.
    SetStringData(TARGET_SCENE, scene);
}

void ExitPortalUnit::ResetState() {
    if (ExitPortal* portal = exitPortal.Get())
        portal->Reset();
}

void ExitPortalUnit::EnterPlayState() {
    Unit::EnterPlayState();
    // With a source the portal goes to scale 0 with contact off and the cross object active;
    // without one it opens fully.
    if (ExitPortal* portal = exitPortal.Get())
        portal->SetEnable(!portal->HaveSource());
}

void ExitPortalUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Exit Portal", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ExitPortalUnit>();
        unit->type = UnitType::ExitPortal;
        unit->size = {2, 2};
        unit->exitPortal = ExitPortalUnit::BuildPortal(object, "Exit Portal", kRingOuter, kRingInner);
    });
}

ExitPortal* ExitPortalUnit::BuildPortal(engine::GameObject& root, const char* name, engine::Color outer,
                                        engine::Color inner) {
    // The portal scales to nothing while closed; the cross beside it stays to say so. It carries the
    // unit's name, which the exit's event names.
    engine::GameObject* body = engine::GameObject::Create(name, root.transform());
    engine::GameObject* visual = engine::GameObject::Create("Visual", body->transform());
    AddRings(*visual->transform(), outer, inner);
    engine::GameObject* closed = engine::GameObject::Create("Closed", root.transform());
    AddCross(*closed->transform(), *body->transform(), kCrossColor);
    // SetEnable(false) makes it active through unopenVisuals. Until then PortalClosedMark has
    // nothing to draw.
    closed->SetActive(false);
    auto* collider = body->AddComponent<engine::phys2d::CircleCollider2D>();
    collider->SetIsTrigger(true);
    // Slightly wider than the outer ring's radius of 0.9. The collider sits on the body, not on
    // the spinning visual, so the spin does not turn it.
    collider->SetRadius(1.0f);
    auto* portal = body->AddComponent<ExitPortal>();
    portal->visualTF = visual->transform();
    portal->mainCollider = collider;
    portal->unopenVisuals = {closed};
    return portal;
}

void ExitPortalUnit::AddRings(engine::Transform& visual, engine::Color outer, engine::Color inner) {
    // Two rings a quarter turn apart about the spin axis, so that the portal never turns edge-on.
    const struct {
        const char* name;
        float radius, thickness, turn;
        engine::Color color;
    } rings[] = {{"Outer Ring", 0.9f, 0.14f, 0, outer}, {"Inner Ring", 0.6f, 0.1f, 90, inner}};
    for (const auto& ring : rings) {
        engine::GameObject* object = engine::GameObject::Create(ring.name, &visual);
        // With the visual turned by 90 degrees the outer ring is edge-on, while the inner one
        // stands at 180 and shows its full face.
        object->transform()->SetLocalRotation(engine::Quaternion::Euler(0, ring.turn, 0));
        auto* disc = object->AddComponent<engine::Disc>();
        disc->type = engine::DiscType::Ring;
        disc->radius = ring.radius;
        disc->thickness = ring.thickness;
        disc->color = ring.color;
    }
    engine::GameObject* core = engine::GameObject::Create("Core", &visual);
    auto* glow = core->AddComponent<engine::Disc>();
    glow->radius = 0.25f;
    glow->color = inner;
}

void PortalClosedMark::LateUpdate() {
    const engine::Transform* shown = portal.Get();
    // A missing portal counts as closed. A scale of 0.3 shows the cross and 0.6 hides it; the
    // swell to 1.1 and the overshoot on opening stay above the limit, so the cross does not
    // flicker.
    const bool closed = !shown || shown->localScale().x < 0.5f;
    // Only the renderers are switched. Deactivating the object would stop this update too, and the
    // cross could not come back when the portal shrinks again.
    for (const auto& look : looks)
        if (engine::Renderer* renderer = look.Get())
            renderer->SetEnabled(closed);
}

// The mark goes on the cross object, not on the portal, so its own scale stays untouched when the
// portal shrinks to 0.
void ExitPortalUnit::AddCross(engine::Transform& closed, engine::Transform& portal, engine::Color color) {
    closed.SetLocalPosition({0, 0, -0.05f});
    auto* mark = closed.gameObject()->AddComponent<PortalClosedMark>();
    mark->portal = &portal;
    for (const float angle : {45.0f, -45.0f}) {
        engine::GameObject* bar = engine::GameObject::Create("Bar", &closed);
        bar->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
        auto* look = bar->AddComponent<engine::Rectangle>();
        look->width = 1.6f;
        look->height = 0.22f;
        look->cornerRadius = 0.08f;
        look->color = color;
        // Each bar must be listed here, or it would stay visible while the portal is open.
        mark->looks.emplace_back(look);
    }
}

// Reads the stored record alone, without a live unit. A missing dictionary, a missing key and an
// empty name all give the same answer: no scene.
std::optional<std::string> ExitPortalUnit::NamedScene(const UnitData& record) {
    if (!record.stringDict)
        return std::nullopt;
    auto it = record.stringDict->find(TARGET_SCENE);
    if (it == record.stringDict->end() || it->second.empty())
        return std::nullopt;
    return it->second;
}
