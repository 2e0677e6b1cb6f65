#pragma once
// The level unit of a cat tube: a path of 2 × 2-cell tiles drawn as a grey strip with a dark core,
// a mouth on each end and the travelling cat body inside. A tube takes no trigger targets.

#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"

class TubeKitty;
class TubeKittyRenderer;
namespace engine {
class SplineMesh;
class SplineMeshRenderer;
} // namespace engine

class TubeUnit : public SplineBaseUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Tube";
    static constexpr const char* BODY_STYLE = "body style";
    static constexpr int meshMaxCount = 200;
    static constexpr int meshCountPerUnit = 4;

    engine::Ref<engine::SplineMesh> splineMesh;
    engine::Ref<engine::SplineMeshRenderer> tubeRenderer;
    engine::Ref<TubeKittyRenderer> tubeKittyRenderer;
    engine::Ref<TubeKitty> tubeKitty;

    int MaxTargetCount() const override { return 0; }
    // The pattern repeats of a tube of that many tiles.
    static int MeshRepeats(std::size_t tiles);

    void UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;

    static void RegisterTemplate();
};
