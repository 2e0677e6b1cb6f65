#include "Vesk.LD.Runtime/model/WireUnit.h"

#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/spline/SplineMesh.h"

#include <algorithm>

void WireUnit::UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) {
    if (engine::Spline* spline = splineCPU.Get(); spline && spline->sampleMode() != sampleMode)
        spline->SetSampleMode(sampleMode);
    SplineBaseUnit::UpdateSpline(tiles);
    if (rebuildThisFrame)
        if (engine::SplineMesh* mesh = splineMesh.Get())
            mesh->Rebuild();
}

void WireUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == LAYER) {
        if (toggleIndex == 0 || toggleIndex == 1) {
            const float depth = toggleIndex == 1 ? frontLayer : backLayer;
            // The sideways "small offset" stays: changing the layer must not undo it on screen while
            // the stored text still holds it.
            if (engine::SplineMesh* mesh = splineMesh.Get())
                mesh->SetOffset({mesh->GetOffset().x, depth, 0});
            for (const auto& end : headUnits)
                if (SplineHeadUnit* head = end.Get())
                    head->SetOffset({0, depth});
        }
        if (Wire* owner = wire.Get())
            owner->SetIsFront(toggleIndex == 1);
    } else if (key == TOGGLE_CURRENT_DIRECTION) {
        if (Wire* owner = wire.Get())
            owner->scrollDirection = toggleIndex == 0 ? 1.0f : -1.0f;
    } else {
        SplineBaseUnit::SetToggleStateData(key, toggleIndex);
    }
}

void WireUnit::LoadStringsData() {
    SplineBaseUnit::LoadStringsData();
    SetSmallOffset(GetStringData(SMALL_OFFSET));
}

void WireUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key == SMALL_OFFSET)
        SetSmallOffset(value);
}

void WireUnit::SetSmallOffset(const std::string& text) {
    const auto parsed = UnitNumberText::ParseFloat(text);
    if (!parsed)
        return;
    const float value = std::clamp(*parsed, -0.5f, 0.5f);
    if (engine::SplineMesh* mesh = splineMesh.Get()) {
        const engine::Vector3 offset = mesh->GetOffset();
        mesh->SetOffset({value, offset.y, offset.z});
    }
    SetStringData(SMALL_OFFSET, UnitNumberText::Format(value));
}

void WireUnit::ResetState() {
    if (Wire* owner = wire.Get())
        owner->SetWireActivated(false);
}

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
    owner->isKitty = UnitTypeExtensions::IsKittyTriggerSource(sourceType);
    owner->SwitchToTheme();
}

void WireUnit::MarkDirty() {
    SplineBaseUnit::MarkDirty();
    if (Wire* owner = wire.Get())
        owner->MarkDirty();
}
