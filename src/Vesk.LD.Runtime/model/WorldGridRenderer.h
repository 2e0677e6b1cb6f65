#pragma once
// Draws the editor's background grid, which follows the camera target in whole world units. The grid
// object's shared material carries the tiling (two cells per repeat); the lines drawer reads it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/VectorInt.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"

#include <memory>

namespace engine {
class Transform;
}

// The grid's lines over its object's unit square, one per cell border of the material's tiling.
class WorldGridLines : public engine::ShapeRenderer {
public:
    float thicknessPixels = 1.0f;

protected:
    const char* shapeKind() const override { return "WorldGrid"; }
    void Tessellate(engine::Tessellator& shapes) override;
};

class WorldGridRenderer : public engine::Behaviour {
public:
    static constexpr const char* BASEMAP = "_BaseMap";

    engine::Ref<engine::Renderer> baseGrid;
    engine::Ref<engine::Transform> followTarget;
    engine::Vector2Int gridSize{40, 20};
    float _cellSize = 1.0f;

    void OnGridSizeUpdate();
    void SetBaseGridTiling(engine::Vector2Int size);
    void SetGridSize(engine::Vector2Int size);
    engine::Vector2 savedTiling() const { return _orgTextureScale; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vector2 _orgTextureScale{1, 1};
    // Held from Awake, so the tiling goes back even when the grid object is removed first.
    std::shared_ptr<engine::Material> baseMaterial_;
    engine::Ref<engine::Transform> thisTF;
};
