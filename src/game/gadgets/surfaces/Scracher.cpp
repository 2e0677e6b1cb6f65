/*
 * Shows one piece of a strip by giving the mesh renderer a mesh name and setting the piece's
 * horizontal scale, where -1 mirrors the head into a tail.
 */
#include "game/gadgets/surfaces/Scracher.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

void Scracher::Show(const std::string& mesh, float xScale) {
    if (engine::MeshRenderer* filter = meshFilter.Get())
        filter->mesh = mesh;
    // Only x is replaced, so a side flip that the strip has put in z survives.
    engine::Transform* piece = transform();
    const engine::Vector3 scale = piece->localScale();
    piece->SetLocalScale({xScale, scale.y, scale.z});
}

void Scracher::SetHead() {
    Show(headMesh, 1);
}

void Scracher::SetBody() {
    Show(bodyMesh, 1);
}

void Scracher::SetTail() {
    Show(headMesh, -1);
}
