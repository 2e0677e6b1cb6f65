#pragma once
// A sized visual rebuilt from tile copies: One fills the rectangle with one tile per cell, Three lays
// a row of two end pieces and copied middles, Nine moves the four corners and copies the edges and
// the inner tiles ("MC(Clone)", from the template named "MC"). The copied pieces are templates, the
// moved ones objects of the visual. Children of the spawn node are removed before each rebuild (at the
// frame's end while the engine runs, so later steps of the same frame skip them). A layout of more
// than 65,536 copies draws one stretched piece instead, with a warning.

#include "engine/core/Object.h"
#include "game/gadgets/SliceVisual.h"

#include <memory>

namespace engine {
struct Template;
class Transform;
} // namespace engine

class SliceTileVisual : public SliceVisual {
public:
    enum class SliceTileType { One = 1, Three = 3, Nine = 9 };
    static constexpr int kMaxCopies = 65536;
    static constexpr const char* kInnerCopyName = "MC(Clone)";

    SliceTileType sliceTileType = SliceTileType::One;
    std::shared_ptr<engine::Template> oneTileTf;
    engine::Ref<engine::Transform> topLeftTF;
    engine::Ref<engine::Transform> topRightTF;
    std::shared_ptr<engine::Template> topCenterTF;
    std::shared_ptr<engine::Template> middleLeftTF;
    std::shared_ptr<engine::Template> middleRightTF;
    std::shared_ptr<engine::Template> middleCenterTF;
    engine::Ref<engine::Transform> bottomLeftTF;
    engine::Ref<engine::Transform> bottomRightTF;
    std::shared_ptr<engine::Template> bottomCenterTF;
    engine::Ref<engine::Transform> middleCenterStretchTF;
    engine::Ref<engine::Transform> spawnNode;

    bool oneTileOnly() const { return sliceTileType == SliceTileType::One; }
    bool notOnlyOneTile() const { return !oneTileOnly(); }
    bool nineTile() const { return sliceTileType == SliceTileType::Nine; }

    void SetVisualSize(float width, float height) override;
    void Clear();
    // The inner copies become one stretched piece.
    void MiddleCenterOptimize();

private:
    // The new copy at (x, y) and the template's own depth, or null without a template.
    engine::Transform* Copy(const std::shared_ptr<engine::Template>& source, float x, float y);
    void Stretch(engine::Transform* piece, float width, float height);
};
