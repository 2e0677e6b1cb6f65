/*
 * Gives each mesh piece a clip range and then rebuilds its mesh, in that order, so the mesh is
 * made from the new range.
 */
#include "game/hub/ride/course/RollerPathRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/spline/SplineMesh.h"

namespace {

void Rebuild(engine::SplineMeshRenderer& piece) {
    if (engine::SplineMesh* mesh = piece.gameObject()->GetComponent<engine::SplineMesh>())
        mesh->Rebuild();
}

} // namespace

void RollerPathRenderer::Generate() {
    if (segmentCount <= 0)
        return;
    for (size_t i = 0; i < splineMeshes.size(); ++i) {
        // An empty slot is skipped but keeps its share, so that stretch stays undrawn.
        engine::SplineMeshRenderer* piece = splineMeshes[i].Get();
        if (!piece)
            continue;
        // The cast keeps the division fractional: with 4 segments piece 1 gets 0.25 to 0.5, and
        // piece 2 starts exactly there.
        piece->SetClipRange(static_cast<double>(i) / segmentCount, static_cast<double>(i + 1) / segmentCount);
        piece->gameObject()->SetActive(true);
        Rebuild(*piece);
    }
}

void RollerPathRenderer::Clear() {
    for (const engine::Ref<engine::SplineMeshRenderer>& ref : splineMeshes)
        if (engine::SplineMeshRenderer* piece = ref.Get()) {
            piece->SetClipRange(0, 0);
            Rebuild(*piece);
            piece->gameObject()->SetActive(false);
        }
}
