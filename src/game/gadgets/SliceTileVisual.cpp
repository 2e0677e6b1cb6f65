/*
 * Rebuilds a tiled visual for a size in cells by clearing the spawn node and copying templates
 * into it again. SetVisualSize is the entry: it clears, turns the size into whole cell counts and
 * lays the pieces for the chosen type, with the origin at the centre of the rectangle. Corner and
 * end pieces are moved instead of copied, so they outlast a rebuild. MiddleCenterOptimize is a
 * separate step that works on the inner copies an earlier Nine layout left behind.
 */
#include "game/gadgets/SliceTileVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Truncated to a count; not-a-number and negative sizes give none.
int64_t Cells(float size) {
    // A size of 4.7 gives 4 cells. The cap of 1e9 keeps the cast in range and lets two counts be
    // multiplied, at most 1e18, within 64 bits.
    return std::isfinite(size) && size > 0 ? static_cast<int64_t>(std::min(size, 1e9f)) : 0;
}

void MoveTo(engine::Transform* piece, float x, float y) {
    if (piece)
        piece->SetLocalPosition({x, y, 0});
}

// A child whose removal waits for the frame's end is still attached to the node, so a search has
// to filter it out by this mark.
bool Going(const engine::Transform& child) {
    return child.gameObject()->marked();
}

} // namespace

void SliceTileVisual::Clear() {
    engine::Transform* node = spawnNode.Get();
    if (!node)
        return;
    // The children are gathered before any is destroyed, because immediate destruction would shift
    // the indexes while the node is being walked.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.push_back(node->GetChild(i)->gameObject());
    // While frames run the removal waits for the frame's end, as the engine's destruction does.
    const bool running = engine::Time::frameCount() > 0;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (running)
            engine::Destroy(*it);
        else
            engine::DestroyImmediate(*it);
    }
}

engine::Transform* SliceTileVisual::Copy(const std::shared_ptr<engine::Template>& source, float x, float y) {
    engine::Transform* node = spawnNode.Get();
    if (!source || !node)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(*source, node);
    // The copy is switched on whatever active state the template passes to it.
    copy->SetActive(true);
    copy->transform()->SetLocalPosition({x, y, copy->transform()->localPosition().z});
    return copy->transform();
}

// Shows an object the visual already owns in place of many copies, centred on the origin and at
// its own depth.
void SliceTileVisual::Stretch(engine::Transform* piece, float width, float height) {
    if (!piece)
        return;
    piece->gameObject()->SetActive(true);
    piece->SetLocalPosition({0, 0, piece->localPosition().z});
    piece->SetLocalScale({width, height, 1});
}

void SliceTileVisual::SetVisualSize(float width, float height) {
    Clear();
    const int64_t w = Cells(width);
    const int64_t h = Cells(height);
    const float halfW = width / 2;
    const float halfH = height / 2;
    switch (sliceTileType) {
    case SliceTileType::One:
        // The limit itself is still tiled: 256 × 256 cells make exactly 65,536 copies, while 257 ×
        // 256 draw one tile scaled to the whole rectangle.
        if (w * h > kMaxCopies) {
            engine::Log::Warning("A tiled visual of {} × {} cells draws one stretched tile", w, h);
            if (engine::Transform* tile = Copy(oneTileTf, 0, 0))
                tile->SetLocalScale({float(w), float(h), 1});
            return;
        }
        // The half cell turns the left and lower border into tile centres: width 3 puts them at
        // -1, 0 and 1.
        for (int64_t i = 0; i < w; ++i)
            for (int64_t j = 0; j < h; ++j)
                Copy(oneTileTf, 0.5f - halfW + float(i), 0.5f - halfH + float(j));
        return;
    case SliceTileType::Three: {
        MoveTo(topLeftTF.Get(), -halfW, 0);
        MoveTo(topRightTF.Get(), halfW, 0);
        // The bound is the untruncated width, so a fraction adds a copy: width 4.5 leaves 2.5 for
        // the middle and lays three pieces at -0.75, 0.25 and 1.25.
        for (int64_t c = 0; float(c) < width - 2; ++c)
            Copy(topCenterTF, -halfW + 1 + float(c) + 0.5f, 0);
        return;
    }
    case SliceTileType::Nine: {
        MoveTo(topLeftTF.Get(), -halfW, halfH);
        MoveTo(topRightTF.Get(), halfW, halfH);
        MoveTo(bottomLeftTF.Get(), -halfW, -halfH);
        MoveTo(bottomRightTF.Get(), halfW, -halfH);
        // The border takes one cell on each side, so 5 × 4 cells leave 3 across and 2 down, with
        // inner centres at x -1, 0, 1 and y 0.5, -0.5.
        const int64_t across = w - 2;
        const int64_t down = h - 2;
        for (int64_t i = 0; i < across; ++i)
            Copy(topCenterTF, -halfW + 1.5f + float(i), halfH);
        for (int64_t j = 0; j < down; ++j) {
            Copy(middleLeftTF, -halfW, halfH - 1.5f - float(j));
            Copy(middleRightTF, halfW, halfH - 1.5f - float(j));
        }
        // Fewer than three columns leave no room for a bottom edge or inner tiles, so the layout
        // ends with the corners and sides.
        if (across < 1)
            return;
        for (int64_t i = 0; i < across; ++i)
            Copy(bottomCenterTF, -halfW + 1.5f + float(i), -halfH);
        if (down < 1)
            return;
        // Only the inner tiles count against the limit, as they alone grow with the product of
        // both sizes; the edges remain single copies.
        if (across * down > kMaxCopies) {
            engine::Log::Warning("A tiled visual of {} × {} inner cells draws one stretched inner piece",
                                 across, down);
            Stretch(middleCenterStretchTF.Get(), float(across), float(down));
            return;
        }
        for (int64_t i = 0; i < across; ++i)
            for (int64_t j = 0; j < down; ++j)
                Copy(middleCenterTF, -halfW + 1.5f + float(i), halfH - 1.5f - float(j));
        return;
    }
    }
}

// Replaces the inner copies by the stretched piece and reads its size from the first and the last
// of them. This relies on the order in which SetVisualSize lays them, column by column from the
// top left to the bottom right: centres from (-1, 0.5) to (1, -0.5) give a scale of 3 by 2, the
// added 1 being the two outer half tiles.
void SliceTileVisual::MiddleCenterOptimize() {
    engine::Transform* node = spawnNode.Get();
    std::vector<engine::Transform*> inner;
    if (node)
        for (engine::Transform* child : node->GetComponentsInChildren<engine::Transform>(true))
            if (child != node && !Going(*child) &&
                child->gameObject()->name.find(kInnerCopyName) != std::string::npos)
                inner.push_back(child);
    if (inner.empty()) {
        engine::Log::Error("No MC(Clone) found ({})", gameObject()->name);
        return;
    }
    // Both positions are copied out here because the objects they come from are destroyed next.
    const engine::Vector3 first = inner.front()->localPosition();
    const engine::Vector3 last = inner.back()->localPosition();
    for (auto it = inner.rbegin(); it != inner.rend(); ++it)
        engine::DestroyImmediate((*it)->gameObject());
    if (engine::Transform* stretched = middleCenterStretchTF.Get()) {
        stretched->gameObject()->SetActive(true);
        stretched->SetLocalScale({std::fabs(last.x - first.x) + 1, std::fabs(last.y - first.y) + 1, 1});
    }
}
