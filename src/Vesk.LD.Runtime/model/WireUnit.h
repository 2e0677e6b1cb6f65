#pragma once
// A path unit drawn as a lit wire: the wire's tube is extruded along the path, shown on the front or
// the back layer, nudged sideways by a "small offset" and scrolling its light one way or the other.

#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/spline/Spline.h"

#include <string>

class Wire;
namespace engine {
class SplineMesh;
}

class WireUnit : public SplineBaseUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Wire";
    static constexpr const char* LAYER = "show layer";
    static constexpr const char* SMALL_OFFSET = "small offset";
    static constexpr const char* TOGGLE_CURRENT_DIRECTION = "current direction";
    static constexpr float frontLayer = -1.64f;
    static constexpr float backLayer = 1.64f;
    static constexpr engine::Spline::SampleMode sampleMode = engine::Spline::SampleMode::Optimized;

    engine::Ref<Wire> wire;
    engine::Ref<engine::SplineMesh> splineMesh;

    void UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override { return GetStringData(key); }
    void SetProperty(const std::string& key, const std::string& value) override;
    // Text that is not a number leaves the offset and the stored text as they were.
    void SetSmallOffset(const std::string& text);
    void ResetState() override;
    void SwitchHeadAndTailVisual() override;
    void UpdateWireOnMatByTriggerSourceType(UnitType sourceType);
    void MarkDirty() override;

    static void RegisterTemplate();
};
