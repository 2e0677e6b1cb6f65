/*
 * Builds a tube connector's object tree and passes level-unit events on to the connector and its
 * look. Build creates the parts and wires them to each other; afterwards toggles, play-state calls
 * and editor previews reach them through tubeConnector, mainAnimation and the lamp switcher. The
 * slide offset lives in two places, the connector's toggleOffset and the first vector of unitData,
 * so the methods that change it here save it straight after. Methods that need the connector do
 * nothing while tubeConnector is empty.
 */
#include "game/gadgets/tubes/TubeConnectorUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Animation.h"
#include "engine/render/Disc.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rectangle.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/MaterialSwitcher.h"
#include "game/gadgets/tubes/SpeedyTubeConnector.h"

#include <cmath>
#include <type_traits>

namespace {

constexpr engine::Color kBodyColor{0.55f, 0.58f, 0.62f, 1};
constexpr engine::Color kSpeedyColor{0.95f, 0.75f, 0.25f, 1};
constexpr engine::Color kStubColor{0.7f, 0.72f, 0.76f, 1};
constexpr engine::Color kGateColor{0.2f, 0.22f, 0.26f, 1};
constexpr engine::Color kCatOrange{0.95f, 0.55f, 0.2f, 1};
constexpr engine::Color kLampOff{0.35f, 0.37f, 0.4f, 1};
constexpr engine::Color kLampOn{0.45f, 0.95f, 1.0f, 1};
constexpr float kGateClipSeconds = 0.2f;

std::shared_ptr<engine::Material> LampMaterial(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", name);
    material->SetColor(color);
    return material;
}

engine::GameObject* Child(const char* name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent);
}

} // namespace

// Keys outside these three are ignored here, and without a connector even the lamp toggle is
// dropped.
void TubeConnectorUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    TubeConnector* connector = tubeConnector.Get();
    if (!connector)
        return;
    if (key == TOGGLE_STYLE) {
        // UpdateStyle takes no argument, so the new index has to be in the field before the call.
        connector->style = toggleIndex;
        connector->UpdateStyle();
    } else if (key == TOGGLE_DIRECTION_4) {
        // The index itself is not used here: a new facing only makes the look take its start pose
        // again.
        if (TubeConnectorAnimation* look = connector->mainAnimation.Get())
            look->UpdateStartPose();
    } else if (key == TOGGLE_MAT_ACTIVATE) {
        // Index 1 lights the lamp; any other index puts it out.
        if (MaterialSwitcher* lamp = tubeActivateMatSwitcher.Get())
            lamp->SetState(toggleIndex == 1);
    }
}

void TubeConnectorUnit::ResetState() {
    if (TubeConnector* connector = tubeConnector.Get())
        connector->Reset();
}

void TubeConnectorUnit::EnterPlayState() {
    if (TubeConnector* connector = tubeConnector.Get())
        if (TubeConnectorAnimation* look = connector->mainAnimation.Get())
            look->UpdateStartPose();
}

void TubeConnectorUnit::OnStartContainer() {
    if (TubeConnector* connector = tubeConnector.Get())
        if (TubeConnectorAnimation* look = connector->mainAnimation.Get())
            look->StopGateAnimations();
}

void TubeConnectorUnit::SetParent(Unit* parent) {
    Unit::SetParent(parent);
    // Having a parent turns the connector's pose check on, and a null parent turns it off again.
    if (TubeConnector* connector = tubeConnector.Get())
        connector->checkParentPoseChanged = parent != nullptr;
}

void TubeConnectorUnit::LoadToggleOffset() {
    TubeConnector* connector = tubeConnector.Get();
    if (connector && unitData.vector3s && !unitData.vector3s->empty())
        connector->toggleOffset = unitData.vector3s->front();
}

void TubeConnectorUnit::SaveToggleOffsetToUnitData() {
    const TubeConnector* connector = tubeConnector.Get();
    if (!connector)
        return;
    // A missing or empty list is replaced by one holding a single vector, so front() below is
    // valid. An existing list is written in place, which keeps any vectors after the first.
    if (!unitData.vector3s || unitData.vector3s->empty())
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(1);
    unitData.vector3s->front() = connector->toggleOffset;
}

// Calling this twice brings the unit back. With an offset of (2.4, 0) the unit moves 2 cells and
// the offset becomes (-2.4, 0), which rounds to -2 cells on the next call. The stored offset keeps
// its fraction, since only the move is rounded.
void TubeConnectorUnit::PreviewOtherEnd() {
    TubeConnector* connector = tubeConnector.Get();
    if (!connector)
        return;
    const engine::Vector3 offset = connector->toggleOffset;
    const engine::Vector2Int cells(static_cast<int>(std::nearbyint(offset.x)),
                                   static_cast<int>(std::nearbyint(offset.y)));
    // The move is sent before the offset is negated, and the start pose is taken last, so that the
    // look reads the new place and the new offset together.
    GameUtil::Dispatch(this, LDEvent::MoveUnit, this, gridRect().start + cells);
    connector->toggleOffset = -offset;
    SaveToggleOffsetToUnitData();
    if (TubeConnectorAnimation* look = connector->mainAnimation.Get())
        look->UpdateStartPose();
}

void TubeConnectorUnit::SetPreview(bool preview) {
    if (mainRenderers.empty() || !mainRenderers.front())
        return;
    // The first look's list serves as the pattern for all of them, so materials that another look
    // had in its other slots are overwritten too.
    std::vector<std::shared_ptr<engine::Material>> materials = mainRenderers.front()->sharedMaterials();
    if (previewMatSlot < 0)
        return;
    // A slot past the end grows the list with empty entries: slot 2 on a list of one makes three
    // entries, of which the middle one stays null.
    if (materials.size() <= static_cast<size_t>(previewMatSlot))
        materials.resize(static_cast<size_t>(previewMatSlot) + 1);
    materials[static_cast<size_t>(previewMatSlot)] = preview ? previewMat : normalMat;
    for (const engine::Ref<engine::Renderer>& entry : mainRenderers)
        if (engine::Renderer* look = entry.Get())
            look->SetSharedMaterials(materials);
}

Unit* TubeConnectorUnit::MakeOtherEndDummy() {
    const TubeConnector* connector = tubeConnector.Get();
    if (!connector)
        return nullptr;
    // The clone must be of this class, because SetPreview is not part of Unit; otherwise the
    // caller gets null.
    auto* dummy = dynamic_cast<TubeConnectorUnit*>(CloneUnit());
    if (!dummy)
        return nullptr;
    const engine::Vector2Int cells(static_cast<int>(std::nearbyint(connector->toggleOffset.x)),
                                   static_cast<int>(std::nearbyint(connector->toggleOffset.y)));
    // Both corners shift by the same cells, so the handle keeps the unit's size. A start of (3, 4)
    // with an offset of (2, 0) gives (5, 4).
    GridRect moved = gridRect();
    moved.start = moved.start + cells;
    moved.end = moved.end + cells;
    dummy->SetAndUpdate_GridRect(moved);
    dummy->SetPreview(true);
    return dummy;
}

void TubeConnectorUnit::TakeOffsetFromDummy(const Unit& dummy) {
    if (TubeConnector* connector = tubeConnector.Get()) {
        // The reverse of MakeOtherEndDummy: the offset is the handle's world position minus this
        // unit's own, so a handle two units to the right gives x = 2.
        connector->toggleOffset = dummy.gridRect().GetWorldPos() - gridRect().GetWorldPos();
        SaveToggleOffsetToUnitData();
    }
}

void TubeConnectorUnit::SetClockwise(int toggleIndex) {
    if (TubeConnector* connector = tubeConnector.Get())
        connector->clockWise = toggleIndex == 0;
}

// The unit should already be on the object when this runs: the disc's entry in mainRenderers, the
// two materials and the lamp switcher are handed over only if GetComponent finds it. Core and
// mouths hang under Rot and so turn with it, while the gate and the cat figure hang directly under
// the object and do not.
template <class Connector>
Connector* TubeConnectorUnit::Build(engine::GameObject& object) {
    auto* connector = object.AddComponent<Connector>();
    auto* look = object.AddComponent<TubeConnectorAnimation>();
    connector->mainAnimation = look;
    // Settled at compile time from the template argument, and set this early because the core's
    // colour below depends on it.
    connector->isSpeedy = std::is_same_v<Connector, SpeedyTubeConnector>;
    auto* test = object.AddComponent<engine::phys2d::BoxCollider2D>();
    test->SetSize({5, 5});
    // Its size is the search box for tube mouths; it takes part in no contact.
    test->SetEnabled(false);
    connector->testCollider = test;

    engine::GameObject* main = Child("Main", object.transform());
    engine::GameObject* rot = Child("Rot", main->transform());
    rot->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
    look->mainTF = main->transform();
    look->rotTF = rot->transform();
    auto* shaker = rot->AddComponent<Vibrator>();
    shaker->_x = shaker->_y = true;
    shaker->shakeAmount = 0.1f;
    connector->vibrator = shaker;

    engine::GameObject* core = Child("Core", rot->transform());
    auto* disc = core->AddComponent<engine::Disc>();
    disc->radius = 0.9f;
    disc->color = connector->isSpeedy ? kSpeedyColor : kBodyColor;
    look->coreTF = core->transform();
    if (auto* unit = object.GetComponent<TubeConnectorUnit>()) {
        // Function-local statics in a template exist once per connector type, so all connectors of
        // one type share these materials. Changing a colour on one of them would show on every
        // connector of that type; SetPreview therefore swaps materials instead of editing them.
        static const std::shared_ptr<engine::Material> normal =
            LampMaterial("Connector", engine::Color::white());
        static const std::shared_ptr<engine::Material> preview =
            LampMaterial("Connector Preview", {1, 1, 1, 0.45f});
        unit->mainRenderers.emplace_back(disc);
        unit->normalMat = normal;
        unit->previewMat = preview;
        disc->SetSharedMaterial(normal);
    }

    engine::GameObject* lamp = Child("Activate Lamp", core->transform());
    // The lamp, the gate's bar and the cat figure sit at z -0.01, -0.02 and -0.03, which keeps the
    // flat shapes off one common plane.
    lamp->transform()->SetLocalPosition({0, 0, -0.01f});
    lamp->transform()->SetLocalScale({0.5f, 0.5f, 1});
    auto* lampLook = lamp->AddComponent<engine::MeshRenderer>();
    auto* switcher = object.AddComponent<MaterialSwitcher>();
    static const std::shared_ptr<engine::Material> lampOff = LampMaterial("Connector Lamp Off", kLampOff);
    static const std::shared_ptr<engine::Material> lampOn = LampMaterial("Connector Lamp On", kLampOn);
    switcher->matOff = lampOff;
    switcher->matOn = lampOn;
    switcher->renderers.emplace_back(lampLook);
    // Gives the lamp its unlit material from the start, before any "mat activate" toggle has
    // arrived.
    switcher->SetState(false);
    if (auto* unit = object.GetComponent<TubeConnectorUnit>())
        unit->tubeActivateMatSwitcher = switcher;

    for (std::size_t i = 0; i < GadgetLook::kDirection4.size(); ++i) {
        engine::GameObject* mouth = Child("Mouth", rot->transform());
        // TubeKitty::FindExit searches this layer and looks for ConnectorEntrance on the object
        // that owns the hit collider. Layer, box and entrance therefore have to stay together on
        // the mouth object.
        mouth->SetLayer(engine::phys2d::PhysicsLayers::Tube);
        mouth->transform()->SetLocalEulerAngles(GadgetLook::kDirection4[i]);
        // Reads back the rotation set just above, so the order matters: the mouth ends up one unit
        // from the centre along its own up axis. A z angle of 90 degrees, for example, gives (-1,
        // 0, 0).
        mouth->transform()->SetLocalPosition(mouth->transform()->localRotation() * engine::Vector3(0, 1, 0));
        auto* box = mouth->AddComponent<engine::phys2d::BoxCollider2D>();
        box->SetSize({1, 1});
        box->SetIsTrigger(true);
        auto* entrance = mouth->AddComponent<ConnectorEntrance>();
        entrance->tubeConnector = connector;
        engine::GameObject* stub = Child("Stub", mouth->transform());
        stub->transform()->SetLocalScale({0.8f, 0.5f, 1});
        stub->AddComponent<engine::Rectangle>()->color = kStubColor;
        entrance->visualTF = stub->transform();
        // Both lists are filled in the same pass, so an index means the same mouth in each of them
        // and matches the entry of kDirection4.
        connector->entrances.emplace_back(entrance);
        look->entrances.emplace_back(entrance);
    }

    engine::GameObject* gate = Child("Gate", object.transform());
    auto* gateClips = gate->AddComponent<engine::Animation>();
    // The clips are registered under the names held by the look, which keeps the names in one
    // place for building and playing.
    gateClips->AddClip(look->gateOpenClip, kGateClipSeconds);
    gateClips->AddClip(look->gateCloseClip, kGateClipSeconds);
    look->connectorAnimation = gateClips;
    engine::GameObject* bar = Child("Bar", gate->transform());
    bar->transform()->SetLocalPosition({0, 0, -0.02f});
    bar->transform()->SetLocalScale({1.4f, 0.25f, 1});
    bar->AddComponent<engine::Rectangle>()->color = kGateColor;
    look->gateBar = bar;

    engine::GameObject* cat = Child("Cat Figure", object.transform());
    cat->transform()->SetLocalPosition({0, 0, -0.03f});
    auto* catClips = cat->AddComponent<engine::Animation>();
    catClips->AddClip(look->kittyIdleClip, 1, true);
    look->kittyAnimation = catClips;
    auto* figure = cat->AddComponent<engine::Disc>();
    figure->radius = 0.45f;
    figure->color = kCatOrange;
    look->kittyRenderer = figure;
    // The figure starts hidden and stays so until its object is activated.
    cat->SetActive(false);
    return connector;
}

// The template's body is in this source file, so other sources can link only to the kinds
// instantiated here. A further connector class needs its own line.
template TubeConnector* TubeConnectorUnit::Build<TubeConnector>(engine::GameObject&);
template SpeedyTubeConnector* TubeConnectorUnit::Build<SpeedyTubeConnector>(engine::GameObject&);
