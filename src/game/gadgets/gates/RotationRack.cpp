/*
 * Builds the rack's bars, discs and lamp in code and switches their look. `Activate`, `DeActivate`
 * and `Reset` each set the lamp's material and then the discs' material. The lamp's two materials
 * are filled by `UpdateLightMat`, and while they are null the lamp keeps what it has. The gate's
 * direction is shown by mirroring the whole root, a one-sided gate by hiding the second pair of
 * bars and the second disc.
 */
#include "game/gadgets/gates/RotationRack.h"

#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Disc.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/gates/RotationGate.h"

namespace {

constexpr engine::Color kBarColor{0.35f, 0.37f, 0.42f, 1};
constexpr engine::Color kClockwiseDisc{0.35f, 0.6f, 0.9f, 0.35f};
constexpr engine::Color kCounterClockwiseDisc{0.95f, 0.6f, 0.3f, 0.35f};

// An unlit material shows its colour the same way whatever the scene's lights do.
std::shared_ptr<engine::Material> Plain(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", name);
    material->SetColor(color);
    return material;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* found = object.Get())
        found->SetActive(shown);
}

void SetShown(const engine::Ref<RotationRackBar>& bar, bool shown) {
    if (RotationRackBar* found = bar.Get())
        found->gameObject()->SetActive(shown);
}

} // namespace

void RotationRackBar::UpdateLength() {
    if (engine::Transform* body = bodyTF.Get()) {
        const engine::Vector3 scale = body->localScale();
        body->SetLocalScale({scale.x, scale.y, length * 2});
    }
    // The head's centre sits one unit short of the length: a length of 5 puts it at y 4.
    if (engine::Transform* head = headTF.Get())
        head->SetLocalPosition({0, length - 1, 0});
}

void RotationRackBar::SetLength(float value) {
    length = value;
    UpdateLength();
}

void RotationRack::SetVisualByClockwise(bool clockwise) {
    isClockwise = clockwise;
    const engine::Vector3 scale = transform()->localScale();
    // The x scale is replaced and not multiplied, so repeated calls with the same direction don't
    // flip the rack back. An x scale other than 1 or -1 is lost; y and z are kept.
    transform()->SetLocalScale({clockwise ? 1.0f : -1.0f, scale.y, scale.z});
}

// Hidden bars take the length too, so `SetIsTwoSides` can show the second pair later without
// resizing it.
void RotationRack::SetRadius(float length) {
    for (const engine::Ref<RotationRackBar>* bar : {&rangeBar1, &rangeBar2, &rangeBar3, &rangeBar4})
        if (RotationRackBar* found = bar->Get())
            found->SetLength(length);
}

void RotationRack::SetIsTwoSides(bool twoSides) {
    SetShown(rangeBar3, twoSides);
    SetShown(rangeBar4, twoSides);
    SetShown(rangeDisc2, twoSides);
}

void RotationRack::SetLamp(const std::shared_ptr<engine::Material>& material) {
    if (!material)
        return;
    if (engine::Renderer* lamp = lightRenderer.Get())
        lamp->SetSharedMaterial(material);
}

void RotationRack::Activate() {
    SetLamp(onMat);
    UpdateMovingMat(true);
}

void RotationRack::DeActivate() {
    SetLamp(offMat);
    UpdateMovingMat(false);
}

// The rack goes back to the same look as in `DeActivate` before the base class does its own reset.
void RotationRack::Reset() {
    SetLamp(offMat);
    UpdateMovingMat(false);
    TriggerTarget::Reset();
}

// The choice follows `active` alone: an active rack shows the counter-clockwise material, an idle
// one the clockwise material. `isClockwise` is not read here, since the mirrored root already
// carries the gate's own direction.
void RotationRack::UpdateMovingMat(bool active) {
    const std::string& key = TileThemeManager::ThemeKey;
    const std::shared_ptr<engine::Material> material =
        (active ? rangeDiscCounterClockwiseMatSlot : rangeDiscClockwiseMatSlot).GetMat(key);
    // A negative index would turn into a huge one in the cast to `size_t` below, so it leaves the
    // discs as they are.
    if (!material || rangeDiscMatSlotIndex < 0)
        return;
    for (const engine::Ref<engine::Renderer>* disc : {&rangeDiscMeshRenderer1, &rangeDiscMeshRenderer2}) {
        engine::Renderer* renderer = disc->Get();
        if (!renderer)
            continue;
        renderer->SetSharedMaterialAt(static_cast<size_t>(rangeDiscMatSlotIndex), material);
    }
}

// This only refills the two fields for the current theme. The lamp itself changes at the next
// `Activate`, `DeActivate` or `Reset`.
void RotationRack::UpdateLightMat() {
    if (!wireMatSettings)
        return;
    const std::string& key = TileThemeManager::ThemeKey;
    offMat = wireMatSettings->headLightOffMatSlot.GetMat(key);
    const RotationGate* gate = mainGate.Get();
    // Without a gate the toast's lamp material is chosen.
    const bool byKitty = gate && gate->IsTriggerByKitty();
    onMat = (byKitty ? wireMatSettings->headLightOnKittyMatSlot : wireMatSettings->headLightOnToastMatSlot)
                .GetMat(key);
}

RotationRack* RotationRack::Build(engine::Transform& parent) {
    engine::GameObject* root = engine::GameObject::Create("Rotation Rack", &parent);
    auto* rack = root->AddComponent<RotationRack>();
    // Four bars, two per side, along the bar's reach; the second pair only for two-sided gates.
    const float angles[] = {0, 90, 180, 270};
    // The order matches `angles`: the bars at 0 and 90 degrees become the first pair, those at 180
    // and 270 the pair that `SetIsTwoSides` hides.
    engine::Ref<RotationRackBar>* bars[] = {&rack->rangeBar1, &rack->rangeBar2, &rack->rangeBar3,
                                            &rack->rangeBar4};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* barObject = engine::GameObject::Create("Range Bar", root->transform());
        barObject->transform()->SetLocalEulerAngles({0, 0, angles[i]});
        auto* bar = barObject->AddComponent<RotationRackBar>();
        engine::GameObject* body = engine::GameObject::Create("Body", barObject->transform());
        auto* line = body->AddComponent<engine::SpriteRenderer>();
        line->size = {0.1f, 1};
        line->color = kBarColor;
        engine::GameObject* head = engine::GameObject::Create("Head", barObject->transform());
        auto* cap = head->AddComponent<engine::SpriteRenderer>();
        cap->size = {0.3f, 0.3f};
        cap->color = kBarColor;
        // Only the references are stored here; the head moves to its place when `UpdateLength`
        // runs, which `SetLength` does.
        bar->bodyTF = body->transform();
        bar->headTF = head->transform();
        *bars[i] = bar;
    }
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* discObject =
            engine::GameObject::Create(i == 0 ? "Range Disc1" : "Range Disc2", root->transform());
        // Each pie fills the quarter between its pair of bars: 0 to 90 degrees, and 180 to 270
        // after the half turn.
        discObject->transform()->SetLocalEulerAngles({0, 0, i == 0 ? 0.0f : 180.0f});
        auto* disc = discObject->AddComponent<engine::Disc>();
        disc->type = engine::DiscType::Pie;
        disc->angRadiansStart = 0;
        disc->angRadiansEnd = 1.5707963f;
        disc->color = kClockwiseDisc;
        (i == 0 ? rack->rangeDisc1 : rack->rangeDisc2) = discObject;
        (i == 0 ? rack->rangeDiscMeshRenderer1 : rack->rangeDiscMeshRenderer2) = disc;
    }
    rack->rangeDiscClockwiseMatSlot.mats = {
        {TileThemeManager::DefaultTheme, Plain("Rack Disc", kClockwiseDisc)}};
    rack->rangeDiscCounterClockwiseMatSlot.mats = {
        {TileThemeManager::DefaultTheme, Plain("Rack Disc Turned", kCounterClockwiseDisc)}};
    // The discs built here take their material at index 0, so the field's default of 1 is
    // replaced.
    rack->rangeDiscMatSlotIndex = 0;
    engine::GameObject* lamp = engine::GameObject::Create("Lamp", root->transform());
    lamp->transform()->SetLocalPosition({0, 0, -0.02f});
    auto* light = lamp->AddComponent<engine::Disc>();
    light->radius = 0.25f;
    rack->lightRenderer = light;
    // `offMat` and `onMat` are still null after this. `UpdateLightMat` has to run to fill them,
    // and after `mainGate` is set, because it asks the gate which lit material to use.
    rack->wireMatSettings = WireMatSettings::Default();
    return rack;
}
