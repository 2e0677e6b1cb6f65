#pragma once
// Draws the open map every frame for the main camera: the links first (dashed, running along their
// direction), then each node's background, thumbnail and titles, or in dot mode a disc and its title,
// notes in their boxes, and "S" on the start node.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class Camera;
class DrawCommand;
} // namespace engine
class MdUnit;

class MapRenderer : public engine::Behaviour {
public:
    static constexpr const char* START_NODE_STR = "S";
    static constexpr float START_NODE_FONT = 24.0f;

    engine::Color defaultLineColor{0.85f, 0.87f, 0.92f, 1};
    engine::Color brankLineColor{0.98f, 0.62f, 0.25f, 1};
    float defaultLineThick = 0.3f;
    // The longest side of a thumbnail, shrunk to fit inside the node's background.
    float thumbnailSize = 20.0f;
    // Relative to the node: x, y of the bottom left, width, height.
    engine::Rect cellBGSize{-4.5f, -3.5f, 9.0f, 7.0f};
    engine::Vector2 cellTitleLocalOffset{0.0f, -2.6f};
    engine::Vector2 cellSubTitleLocalOffset{0.0f, 2.6f};
    float cellBGCornerRadius = 0.6f;
    engine::Color cellBGColorUnconnected{0.32f, 0.33f, 0.38f, 1};
    engine::Color cellBGColorNormal{0.22f, 0.42f, 0.62f, 1};
    engine::Color cellBGUnlockable{0.55f, 0.45f, 0.15f, 1};
    engine::Color cellBGHiddenBranch{0.45f, 0.22f, 0.5f, 1};
    engine::Color cellBGBranch{0.62f, 0.36f, 0.18f, 1};
    engine::Color cellSelectedColor{0.95f, 0.78f, 0.25f, 1};
    // In points; kPointSize turns them into board units.
    float titleFontSize = 24.0f;
    float subtitleFontSize = 12.0f;
    static constexpr float kPointSize = 0.07f;
    engine::Color titleColor{0.97f, 0.97f, 0.98f, 1};
    engine::Rect noteBGSize{-4.5f, -2.5f, 9.0f, 5.0f};
    float noteBGCornerRadius = 0.4f;
    engine::Color noteBGColor{0.3f, 0.45f, 0.3f, 1};
    engine::Color plotNoteBGColor{0.45f, 0.3f, 0.3f, 1};
    float dotSize = 0.5f;
    float dotSelectSize = 0.6f;
    engine::Color dotSelectColor{0.95f, 0.78f, 0.25f, 1};
    engine::Color mainDotColor{0.35f, 0.65f, 0.95f, 1};
    engine::Color branchDotColor{0.98f, 0.62f, 0.25f, 1};
    engine::Color blankDotColor{0.7f, 0.7f, 0.72f, 1};
    engine::Color dotTitleColor{0.97f, 0.97f, 0.98f, 1};
    engine::Vector2 dotTitleLocalOffset{0.0f, 1.2f};
    const engine::Vector2 textPivot{0.5f, 0.5f};

    // Large nodes with their thumbnails, or dots.
    bool drawThumbnail = true;
    // Notes and their links.
    bool drawNote = true;
    std::vector<engine::Ref<MdUnit>> mdLevelUnits;

    void Awake() override;
    void OnDestroy() override;

    void SetUnits(std::vector<engine::Ref<MdUnit>> units) { mdLevelUnits = std::move(units); }
    void Clear() { mdLevelUnits.clear(); }
    // Everything of one frame into the command.
    void Draw(engine::DrawCommand& command) const;

private:
    void RenderCamera(engine::Camera& camera);
    void DrawDisc(engine::DrawCommand& command, const MdUnit& unit) const;
    int callbackId_ = -1;
};
