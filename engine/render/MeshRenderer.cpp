#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Tessellator.h"
#include "engine/render/Texture.h"

namespace engine {

void MeshRenderer::DrawWorld(RenderContext& context) {
    context.list->Record("MeshRenderer", GetInstanceID());
    if (mesh != "Quad")
        return;
    Tessellator shapes(context, transform()->localToWorldMatrix());
    auto m = sharedMaterial();
    shapes.SetColor(MaterialTint());
    std::shared_ptr<Texture> texture = m ? m->mainTexture() : nullptr;
    if (!texture) {
        shapes.RoundedRect({0, 0}, 1, 1, 0, 0, MaterialTint(), MaterialTint());
        return;
    }
    const char* slot = m->mainTextureName();
    Vector2 scale = m->GetTextureScale(slot), offset = m->GetTextureOffset(slot);
    shapes.TexturedQuad({-0.5f, -0.5f}, {0.5f, 0.5f}, texture.get(), offset, offset + scale);
}

} // namespace engine
