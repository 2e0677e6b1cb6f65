/*
 * Assembles a wire unit from a spline, a tube mesh, a body and two end units, and turns the unit's
 * toggles and texts into changes on them. The template builds and links the parts once. After that
 * the unit moves the geometry through the spline, mesh and heads, while lighting, colour and layer
 * go through the Wire component. The small offset and the layer share the mesh's offset vector, so
 * each setter keeps the other's component.
 */
#include "Vesk.LD.Runtime/model/WireUnit.h"

#include "Vesk.LD.Runtime/model/UnitDefault.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "Vesk.LD.Runtime/model/WireBody.h"
#include "Vesk.LD.Runtime/model/WireHead.h"
#include "Vesk.LD.Runtime/model/WireHeadUnit.h"
#include "Vesk.LD.Runtime/model/WireMatSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"

#include <algorithm>

namespace {

// Size scales width and height alike, and depth is the local z that orders the quads of one end.
engine::MeshRenderer* Quad(const char* name, engine::Transform* parent, float size, float depth) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition({0, 0, depth});
    object->transform()->SetLocalScale({size, size, 1});
    return object->AddComponent<engine::MeshRenderer>();
}

// One end: a grabbable end unit kept on the spline at `percent`, with a shell and a light on each
// layer; the light sits just before its shell.
WireHead* BuildEnd(WireUnit& unit, engine::Spline* spline, Wire* wire, const char* name, double percent) {
    engine::GameObject* object = engine::GameObject::Create(name, unit.transform());
    auto* end = object->AddComponent<WireHeadUnit>();
    end->type = UnitType::SplineHead;
    // The ends are rebuilt by the template with each wire, so they are not saved as units of their
    // own.
    end->dontSave = true;
    auto* positioner = object->AddComponent<engine::SplinePositioner>();
    positioner->spline = spline;
    positioner->percent = percent;
    end->positioner = positioner;
    auto* head = object->AddComponent<WireHead>();
    head->wire = wire;
    // Both layers are built up front and stored in matching front and back fields;
    // WireHead::SetLayer later picks the active one.
    for (bool front : {true, false}) {
        engine::GameObject* layer = engine::GameObject::Create(front ? "Front" : "Back", object->transform());
        engine::MeshRenderer* shell = Quad("Shell", layer->transform(), 1.2f, 0);
        engine::MeshRenderer* light = Quad("Light", layer->transform(), 0.6f, -0.01f);
        (front ? head->frontGO : head->backGO) = layer;
        (front ? head->frontShellRenderer : head->backShellRenderer) = shell;
        (front ? head->frontLightRenderer : head->backLightRenderer) = light;
    }
    // The style mark: a ring around the end, shown only for the marked style.
    engine::MeshRenderer* mark = Quad("Style", object->transform(), 1.6f, 0.01f);
    // Hidden until SetHeadStyle gets style 1. The mark is 1.6 wide against the shell's 1.2 and
    // lies 0.01 behind it, so 0.2 shows past each edge.
    mark->gameObject()->SetActive(false);
    end->visual = mark->gameObject();
    return head;
}

} // namespace

void WireUnit::RegisterTemplate() {
    // The settings must be registered before a wire is built, because the template's builder loads
    // them by this path.
    engine::Resources::Register<WireMatSettings>(WireMatSettings::kResourcePath, WireMatSettings::Default);
    engine::Template::Register(kTemplatePath, "Wire", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<WireUnit>();
        unit->type = UnitType::WireBody;
        unit->menuData = std::make_shared<UnitMenuData>();
        const std::vector<std::string> offsets{"In", "Centre", "Out"};
        unit->menuData->toggleButtonData = {{LAYER, "Layer", {"Back", "Front"}},
                                            {TOGGLE_CURRENT_DIRECTION, "Current", {"Forward", "Backward"}},
                                            {TOGGLE_HEAD_OFFSET, "Head Offset", offsets},
                                            {TOGGLE_TAIL_OFFSET, "Tail Offset", offsets}};
        unit->menuData->inputButtonData = {{SMALL_OFFSET, "Small Offset"}};
        // A new wire ends on the centres of its end tiles.
        unit->defaultData = std::make_shared<UnitDefault>();
        // Index 1 is "Centre" in the offsets list above, for the head and the tail.
        unit->defaultData->dataEntries = {{TOGGLE_HEAD_OFFSET, 1}, {TOGGLE_TAIL_OFFSET, 1}};

        // One spline serves the unit, the tube mesh and both end positioners, so they all follow
        // the same path.
        auto* spline = object.AddComponent<engine::Spline>();
        unit->splineCPU = spline;
        unit->triggerSource = object.AddComponent<::TriggerSource>();
        auto* mesh = object.AddComponent<engine::SplineMesh>();
        mesh->spline = spline;
        unit->splineMesh = mesh;
        auto* wire = object.AddComponent<Wire>();
        wire->wireMatSettings = engine::Resources::Load<WireMatSettings>(WireMatSettings::kResourcePath);
        unit->wire = wire;

        engine::GameObject* bodyObject = engine::GameObject::Create("Body", object.transform());
        auto* body = bodyObject->AddComponent<WireBody>();
        body->wire = wire;
        // The tube's geometry is the spline mesh's; this renderer carries the materials the body
        // switches and scrolls, and draws no quad of its own.
        auto* tube = bodyObject->AddComponent<engine::MeshRenderer>();
        tube->mesh = "";
        body->mainRenderer = tube;
        wire->wireBody = body;

        const char* names[] = {"Head", "Tail"};
        // The index is also the place on the spline: end 0 is "Head" at 0.0 and end 1 is "Tail" at
        // 1.0. names has two entries, so headUnits must not hold more than two.
        for (std::size_t end = 0; end < unit->headUnits.size(); ++end) {
            WireHead* head = BuildEnd(*unit, spline, wire, names[end], double(end));
            // The lookup by base type finds the WireHeadUnit that BuildEnd added; headUnits and
            // wireHeads keep the same order.
            unit->headUnits[end] = head->gameObject()->GetComponent<SplineHeadUnit>();
            wire->wireHeads.push_back(head);
        }
    });
}

void WireUnit::UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) {
    // Set before the base update, so that the update already works with the unit's sample mode; an
    // unchanged mode is not set again.
    if (engine::Spline* spline = splineCPU.Get(); spline && spline->sampleMode() != sampleMode)
        spline->SetSampleMode(sampleMode);
    SplineBaseUnit::UpdateSpline(tiles);
    // The tube is rebuilt after the base has updated the spline, and only when rebuildThisFrame is
    // set, so other updates keep the existing geometry.
    if (rebuildThisFrame)
        if (engine::SplineMesh* mesh = splineMesh.Get())
            mesh->Rebuild();
}

// Layer and current direction are handled here and not passed to the base; other keys go to it
// unchanged.
void WireUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == LAYER) {
        // Depth changes only for a known layer. For another index the mesh and heads stay where
        // they are, and the wire below is set to the back.
        if (toggleIndex == 0 || toggleIndex == 1) {
            const float depth = toggleIndex == 1 ? frontLayer : backLayer;
            // The sideways "small offset" stays: changing the layer must not undo it on screen while
            // the stored text still holds it.
            if (engine::SplineMesh* mesh = splineMesh.Get())
                mesh->SetOffset({mesh->GetOffset().x, depth, 0});
            // The heads take the depth with a sideways offset of 0, since the small offset moves
            // just the tube.
            for (const auto& end : headUnits)
                if (SplineHeadUnit* head = end.Get())
                    head->SetOffset({0, depth});
        }
        if (Wire* owner = wire.Get())
            owner->SetIsFront(toggleIndex == 1);
    } else if (key == TOGGLE_CURRENT_DIRECTION) {
        // Index 0, "Forward", scrolls with 1; any other index scrolls with -1.
        if (Wire* owner = wire.Get())
            owner->scrollDirection = toggleIndex == 0 ? 1.0f : -1.0f;
    } else {
        SplineBaseUnit::SetToggleStateData(key, toggleIndex);
    }
}

void WireUnit::LoadStringsData() {
    SplineBaseUnit::LoadStringsData();
    // Runs after the base load so that the stored text is read from the loaded data; without this
    // call the text would not reach the mesh.
    SetSmallOffset(GetStringData(SMALL_OFFSET));
}

void WireUnit::SetProperty(const std::string& key, const std::string& value) {
    // Other keys are ignored and do not reach the base.
    if (key == SMALL_OFFSET)
        SetSmallOffset(value);
}

// Applies and stores the sideways offset together. Text that is not a number returns early,
// leaving both the mesh and the stored text as they were.
void WireUnit::SetSmallOffset(const std::string& text) {
    const auto parsed = UnitNumberText::ParseFloat(text);
    if (!parsed)
        return;
    // Limits the offset to half a unit each way: 0.8 becomes 0.5, -2 becomes -0.5 and 0.2 stays.
    const float value = std::clamp(*parsed, -0.5f, 0.5f);
    if (engine::SplineMesh* mesh = splineMesh.Get()) {
        const engine::Vector3 offset = mesh->GetOffset();
        // Only x is replaced, because y holds the layer depth set by the LAYER toggle.
        mesh->SetOffset({value, offset.y, offset.z});
    }
    // Stores the clamped value rather than the text given, so the saved text agrees with the tube;
    // this happens even when there is no mesh.
    SetStringData(SMALL_OFFSET, UnitNumberText::Format(value));
}

void WireUnit::ResetState() {
    // Switches off the body and both heads through the wire, which also clears isLightOn and so
    // stops the scrolling.
    if (Wire* owner = wire.Get())
        owner->SetWireActivated(false);
}

// Advances the current direction along with the base's swap of the ends. With the two options
// Forward and Backward, 0 goes to 1, and 1 goes to 2, which wraps to 0.
void WireUnit::SwitchHeadAndTailVisual() {
    const std::string key = TOGGLE_CURRENT_DIRECTION;
    int next = GetToggleState(key) + 1;
    if (next >= FindToggleCount(key))
        next = 0;
    ToggleState(key, next);
    SplineBaseUnit::SwitchHeadAndTailVisual();
}

void WireUnit::UpdateWireOnMatByTriggerSourceType(UnitType sourceType) {
    Wire* owner = wire.Get();
    if (!owner)
        return;
    // Must be set before SwitchToTheme, in which the body and heads choose their lit material by
    // this flag.
    owner->isKitty = UnitTypeExtensions::IsKittyTriggerSource(sourceType);
    owner->SwitchToTheme();
}

// Marks the Wire component as well as the unit, since the wire holds state of its own, such as
// scrollDirection and isFront.
void WireUnit::MarkDirty() {
    SplineBaseUnit::MarkDirty();
    if (Wire* owner = wire.Get())
        owner->MarkDirty();
}
