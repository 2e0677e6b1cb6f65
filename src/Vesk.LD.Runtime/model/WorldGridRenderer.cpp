/*
 * Sizes a background grid, keeps it under a followed target and draws its lines. The grid size is
 * written into the shared material as a tiling, and the line drawer turns that tiling back into
 * cell counts, so the factor of two must match on both sides. Awake saves the material's own
 * tiling before changing it, and OnDestroy puts it back.
 */
#include "Vesk.LD.Runtime/model/WorldGridRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using engine::Mathf;

void WorldGridLines::Tessellate(engine::Tessellator& shapes) {
    const auto material = sharedMaterial();
    const engine::Vector2 tiling =
        material ? material->GetTextureScale(WorldGridRenderer::BASEMAP) : engine::Vector2(1, 1);
    // A tiling of 20 by 10 gives 40 columns and 20 rows, so 41 upright and 21 level lines, as both
    // outer borders are drawn. At least one cell remains for a tiny tiling.
    const int columns = Mathf::Max(1, Mathf::RoundToInt(tiling.x * 2.0f));
    const int rows = Mathf::Max(1, Mathf::RoundToInt(tiling.y * 2.0f));
    const float thickness = thicknessPixels * shapes.UnitsPerPixel();
    shapes.SetColor(color);
    for (int i = 0; i <= columns; ++i) {
        const float x = -0.5f + float(i) / float(columns);
        shapes.Line({x, -0.5f}, {x, 0.5f}, thickness);
    }
    for (int j = 0; j <= rows; ++j) {
        const float y = -0.5f + float(j) / float(rows);
        shapes.Line({-0.5f, y}, {0.5f, y}, thickness);
    }
}

void WorldGridRenderer::Awake() {
    if (baseGrid)
        baseMaterial_ = baseGrid->sharedMaterial();
    // Must come before OnGridSizeUpdate, which overwrites the tiling that OnDestroy restores.
    if (baseMaterial_)
        _orgTextureScale = baseMaterial_->GetTextureScale(BASEMAP);
    thisTF = transform();
    OnGridSizeUpdate();
}

void WorldGridRenderer::OnGridSizeUpdate() {
    if (!baseGrid)
        return;
    baseGrid->transform()->SetLocalScale(
        {_cellSize * float(gridSize.x), _cellSize * float(gridSize.y), _cellSize});
    SetBaseGridTiling(gridSize);
}

void WorldGridRenderer::SetBaseGridTiling(engine::Vector2Int size) {
    // Covers a grid object assigned after Awake, or a call made before it.
    if (!baseMaterial_ && baseGrid)
        baseMaterial_ = baseGrid->sharedMaterial();
    if (baseMaterial_)
        baseMaterial_->SetTextureScale(BASEMAP, engine::Vector2(size) * 0.5f);
}

void WorldGridRenderer::SetGridSize(engine::Vector2Int size) {
    gridSize = size;
    OnGridSizeUpdate();
}

void WorldGridRenderer::Update() {
    if (!followTarget || !thisTF)
        return;
    const engine::Vector3 target = followTarget->position();
    // Whole-unit steps keep the lines from sliding along with the target; z stays the grid's own.
    thisTF->SetPosition({Mathf::Round(target.x), Mathf::Round(target.y), thisTF->position().z});
}

void WorldGridRenderer::OnDestroy() {
    if (baseMaterial_)
        baseMaterial_->SetTextureScale(BASEMAP, _orgTextureScale);
}
