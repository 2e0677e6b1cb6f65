/*
 * Draws the level map with immediate draw commands while the main camera renders. Awake registers
 * a render callback, RenderCamera prepares one command with the line style, matrix and dash, and
 * Draw issues the map layer by layer. Links come first, then either cells with thumbnails and
 * texts or, with drawThumbnail off, plain discs with titles. The command's colour persists between
 * calls, so each layer sets its own before drawing.
 */
#include "Vesk.LD.Runtime/library/map/MapRenderer.h"

#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace {

engine::Vector3 At(engine::Vector2 position, engine::Vector2 offset = {}) {
    return {position.x + offset.x, position.y + offset.y, 0.0f};
}

// The rect is relative to the node, with x and y at its corner. A node at (10, 5) with rect x -2,
// y -1, width 4, height 2 gives the centre (10, 5).
engine::Vector3 CenterOf(engine::Vector2 position, const engine::Rect& rect) {
    return {position.x + rect.x + rect.width * 0.5f, position.y + rect.y + rect.height * 0.5f, 0.0f};
}

} // namespace

void MapRenderer::Awake() {
    // The callback captures this, so callbackId_ is kept for OnDestroy to remove it before the
    // object is gone.
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
}

void MapRenderer::OnDestroy() {
    // TryGet, because the render system may already be gone at shutdown; then there is nothing to
    // remove.
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
}

void MapRenderer::RenderCamera(engine::Camera& camera) {
    // Other cameras would otherwise draw the map as well. The callback stays registered while the
    // object is inactive, so that is tested here at each call.
    if (&camera != engine::Camera::main() || !gameObject()->activeInHierarchy() || mdLevelUnits.empty())
        return;
    engine::DrawCommand command(&camera);
    command.lineGeometry = engine::LineGeometry::Billboard;
    command.thicknessSpace = engine::ThicknessSpace::Meters;
    command.thickness = defaultLineThick;
    // Node positions are local to this object; the matrix places the whole map in the world.
    command.matrix = transform()->localToWorldMatrix();
    // The dashes run with the time since start, so two headless runs draw alike.
    command.dash = {true, 3.0f, 2.0f, engine::Time::time()};
    Draw(command);
}

void MapRenderer::Draw(engine::DrawCommand& command) const {
    // Notes are drawn only in thumbnail mode, so their links have to vanish in dot mode even when
    // drawNote is on.
    const bool notes = drawNote && drawThumbnail;
    // 1. Links.
    for (const auto& ref : mdLevelUnits) {
        // A unit may have been destroyed or have no data yet; each pass below repeats this test
        // before it touches a node.
        const MdUnit* unit = ref.Get();
        const MdLevelData* node = unit ? unit->data() : nullptr;
        if (!node || !node->HaveConnectedLevel())
            continue;
        for (const auto& [uid, link] : node->LineData()) {
            // Links hold their targets weakly. An expired one is skipped, and the lock keeps the
            // target alive while its line is drawn.
            const auto target = link.lock();
            if (!target)
                continue;
            if (node->IsNoteNode() || target->IsNoteNode()) {
                if (!notes)
                    continue;
                command.color = defaultLineColor;
            } else {
                const bool branch =
                    node->Type() == MdNodeType::BranchLevel || target->Type() == MdNodeType::BranchLevel;
                // One branch level at either end is enough for the branch colour.
                command.color = branch ? brankLineColor : defaultLineColor;
            }
            command.Line(At(node->position), At(target->position));
        }
    }
    const float title = titleFontSize * kPointSize;
    const float subtitle = subtitleFontSize * kPointSize;
    if (drawThumbnail) {
        // 2.1 Backgrounds.
        for (const auto& ref : mdLevelUnits) {
            const MdUnit* unit = ref.Get();
            const MdLevelData* node = unit ? unit->data() : nullptr;
            if (!node)
                continue;
            if (node->IsLevelNode()) {
                // The first match wins: selection hides all marks, and a mark hides the branch
                // colour. A selected hidden branch therefore shows cellSelectedColor, and whether
                // a level has links matters only for an unmarked one that is not a branch.
                if (unit->isSelected)
                    command.color = cellSelectedColor;
                else if (node->Extra() == MdExtraType::HiddenBranch)
                    command.color = cellBGHiddenBranch;
                else if (node->Extra() == MdExtraType::Unlockable)
                    command.color = cellBGUnlockable;
                else if (node->Type() == MdNodeType::BranchLevel)
                    command.color = cellBGBranch;
                else
                    command.color = node->HaveConnectedLevel() ? cellBGColorNormal : cellBGColorUnconnected;
                command.Rectangle(CenterOf(node->position, cellBGSize), cellBGSize.width, cellBGSize.height,
                                  cellBGCornerRadius);
            } else if (node->IsNoteNode() && drawNote) {
                command.color = unit->isSelected
                                    ? cellSelectedColor
                                    : (node->nodeType == MdNodeType::Note ? noteBGColor : plotNoteBGColor);
                command.Rectangle(CenterOf(node->position, noteBGSize), noteBGSize.width, noteBGSize.height,
                                  noteBGCornerRadius);
            }
        }
        // 2.2 Thumbnails, inside the background.
        command.color = engine::Color::white();
        // Capped at 80% of the cell's width so that the background stays visible at the sides:
        // with width 2 and thumbnailSize 3 the side is 1.6.
        const float side = std::min(thumbnailSize, cellBGSize.width * 0.8f);
        for (const auto& ref : mdLevelUnits) {
            const MdUnit* unit = ref.Get();
            const MdLevelData* node = unit ? unit->data() : nullptr;
            // Both tests are needed, as a finished load may still have given no texture.
            if (node && node->ThumbnailLoaded() && node->Thumbnail())
                command.Texture(At(node->position), node->Thumbnail(), side);
        }
        // 2.3 Texts.
        command.color = titleColor;
        for (const auto& ref : mdLevelUnits) {
            const MdUnit* unit = ref.Get();
            const MdLevelData* node = unit ? unit->data() : nullptr;
            if (!node)
                continue;
            if (node->IsLevelNode()) {
                command.Text(At(node->position, cellTitleLocalOffset), node->OriginTitle(), title,
                             {cellBGSize.width, title * 1.6f}, textPivot);
                command.Text(At(node->position, cellSubTitleLocalOffset), node->DisplayTitle(), subtitle,
                             {cellBGSize.width, subtitle * 1.6f}, textPivot);
            } else if (node->IsNoteNode() && drawNote) {
                // A note without a description draws an empty text; the optional must not be
                // dereferenced then.
                command.Text(At(node->position),
                             node->description ? std::string_view(*node->description) : std::string_view(),
                             title, {noteBGSize.width, noteBGSize.height}, textPivot);
            }
        }
        // 2.4 Discs of the nodes without a level.
        for (const auto& ref : mdLevelUnits)
            if (const MdUnit* unit = ref.Get(); unit && unit->data()) {
                // Level nodes already have a cell and notes their own background, so only these
                // three types still need a disc.
                const MdNodeType type = unit->data()->Type();
                if (type == MdNodeType::Blank || type == MdNodeType::Start || type == MdNodeType::Scene)
                    DrawDisc(command, *unit);
            }
        // Ends thumbnail mode; the code below would draw discs and titles over the cells.
        return;
    }
    // 3. Dot mode.
    for (const auto& ref : mdLevelUnits)
        if (const MdUnit* unit = ref.Get(); unit && unit->data() && !unit->data()->IsNoteNode())
            DrawDisc(command, *unit);
    // Set after the disc loop because DrawDisc leaves its last colour in the command.
    command.color = dotTitleColor;
    for (const auto& ref : mdLevelUnits)
        if (const MdUnit* unit = ref.Get(); unit && unit->data())
            command.Text(At(unit->data()->position, dotTitleLocalOffset), unit->data()->DisplayTitle(), title,
                         {6.0f, title * 1.6f}, textPivot);
}

// Dereferences the unit's data unchecked, so callers test it first. Selection replaces both the
// colour and the size, while the type changes only the colour.
void MapRenderer::DrawDisc(engine::DrawCommand& command, const MdUnit& unit) const {
    const MdLevelData& node = *unit.data();
    if (unit.isSelected) {
        command.color = dotSelectColor;
        command.Disc(At(node.position), dotSelectSize);
    } else {
        const MdNodeType type = node.Type();
        command.color = type == MdNodeType::MainLevel
                            ? mainDotColor
                            : (type == MdNodeType::BranchLevel ? branchDotColor : blankDotColor);
        command.Disc(At(node.position), dotSize);
    }
    // Drawn after the disc so that the mark lies on top of it, for a selected start node too.
    if (node.IsStartNode()) {
        command.color = dotTitleColor;
        command.Text(At(node.position), START_NODE_STR, START_NODE_FONT * kPointSize, {2.0f, 2.0f},
                     textPivot);
    }
}
