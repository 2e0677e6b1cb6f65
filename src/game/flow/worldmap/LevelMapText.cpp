#include "game/flow/worldmap/LevelMapText.h"

#include "engine/core/Transform.h"
#include "engine/text/TextDrawing.h"

#include <glm/gtc/matrix_transform.hpp>

void LevelMapText::DrawWorld(engine::RenderContext& context) {
    if (text.empty())
        return;
    // Plain text starts at its baseline: shift it by about half its width and height so that it
    // sits centred on the object.
    const float width = fontSize * 0.55f * static_cast<float>(text.size());
    const glm::mat4 place =
        glm::translate(transform()->localToWorldMatrix(), glm::vec3(-width * 0.5f, -fontSize * 0.35f, 0));
    engine::TextDrawing::DrawPlain(context, place, text, fontSize, color);
}
