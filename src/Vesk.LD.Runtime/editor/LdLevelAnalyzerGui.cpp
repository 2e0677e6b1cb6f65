/*
 * Lays out the analyser's cells in a panel that it builds on first need. SetUnits is the whole
 * refresh: it sizes the panel for the number of types, clears the old cells and adds one cell per
 * type. AddCell places each by cellCount_, the number of cells added since the last ClearCells, so
 * the count and the children of cellNode must change together.
 */
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerGui.h"

#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerUnitCell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <vector>

namespace {

LdLevelAnalyzerUnitCell* BuildPlainCell(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("Unit Cell", parent);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    // 210 wide in a column of 220 and 40 high in a pitch of 44; AddCell's offsets of 5 and 2
    // centre the gaps.
    rect->sizeDelta = {LdLevelAnalyzerGui::kColumnWidth - 10, LdLevelAnalyzerGui::kCellHeight};
    auto* cell = object->AddComponent<LdLevelAnalyzerUnitCell>();
    auto* image = object->AddComponent<engine::ui::Image>();
    image->raycastTarget = false;
    cell->mainImage = image;
    engine::GameObject* name = engine::GameObject::Create("Name", object->transform());
    auto* nameRect = name->AddComponent<engine::ui::RectTransform>();
    nameRect->anchorMin = {0, 0};
    nameRect->anchorMax = {1, 1};
    // The anchors stretch the label over the cell, and the negative width makes it 8 units
    // narrower.
    nameRect->sizeDelta = {-8, 0};
    auto* label = name->AddComponent<engine::ui::Text>();
    label->fontSize = 14;
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->color = engine::Color(0.08f, 0.08f, 0.1f, 1);
    label->raycastTarget = false;
    cell->nameLabel = label;
    return cell;
}

} // namespace

void LdLevelAnalyzerGui::EnsurePanel() {
    if (!panel) {
        engine::GameObject* object = engine::GameObject::Create("Analyzer Panel", transform());
        auto* rect = object->AddComponent<engine::ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        rect->anchoredPosition = {90, -60};
        // The height is fixed at 5 * 44 = 220; the width stays 0 until SetUnits knows the number
        // of columns.
        rect->sizeDelta = {0, kCellsPerColumn * kRowPitch};
        auto* backdrop = object->AddComponent<engine::ui::Image>();
        backdrop->color = engine::Color(0.1f, 0.11f, 0.16f, 0.85f);
        backdrop->raycastTarget = false;
        panel = rect;
    }
    // Tested apart from the panel, so a panel set from outside without a cell node gets one
    // beneath it.
    if (!cellNode) {
        engine::GameObject* node = engine::GameObject::Create("Cells", panel->transform());
        auto* rect = node->AddComponent<engine::ui::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        cellNode = node->transform();
    }
}

void LdLevelAnalyzerGui::SetUnits(const std::vector<UnitType>& types) {
    EnsurePanel();
    if (engine::ui::RectTransform* rect = panel.Get()) {
        // Rounds up: 11 types give (11 + 4) / 5 = 3 columns and a width of 660, and no types give
        // 4 / 5 = 0.
        const int columns = (static_cast<int>(types.size()) + kCellsPerColumn - 1) / kCellsPerColumn;
        rect->sizeDelta.x = static_cast<float>(columns) * kColumnWidth;
    }
    ClearCells();
    for (UnitType type : types)
        AddCell(type);
}

void LdLevelAnalyzerGui::AddCell(UnitType type) {
    EnsurePanel();
    engine::Transform* node = cellNode.Get();
    LdLevelAnalyzerUnitCell* cell = nullptr;
    if (cellPrefab) {
        engine::GameObject* object = engine::Instantiate(*cellPrefab, node);
        cell = object ? object->GetComponent<LdLevelAnalyzerUnitCell>() : nullptr;
        // A template that yields no cell is reported and its object removed. The return comes
        // before cellCount_ grows, so the failed type leaves no gap in the columns.
        if (!cell) {
            engine::Log::Error("Level analyser: the cell template \"{}\" holds no unit cell",
                               cellPrefab->name);
            if (object)
                engine::Object::DestroyImmediate(object);
            return;
        }
    } else {
        cell = BuildPlainCell(node);
    }
    // Columns of five, filled top to bottom.
    if (auto* rect = cell->GetComponent<engine::ui::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        // The eighth cell has cellCount_ 7: column 7 / 5 = 1 gives x = 225, row 7 % 5 = 2 gives y
        // = -90.
        rect->anchoredPosition = {static_cast<float>(cellCount_ / kCellsPerColumn) * kColumnWidth + 5,
                                  -static_cast<float>(cellCount_ % kCellsPerColumn) * kRowPitch - 2};
    }
    ++cellCount_;
    cell->gameObject()->SetActive(true);
    cell->SetUnitType(type);
}

void LdLevelAnalyzerGui::ClearCells() {
    EnsurePanel();
    cellCount_ = 0;
    engine::Transform* node = cellNode.Get();
    // Gone at once, so a refresh in the same frame never shows the old cells beside the new ones.
    std::vector<engine::GameObject*> children;
    // The children are gathered first, because destroying them inside this loop would shift the
    // indices it walks by.
    for (int i = 0; i < node->childCount(); ++i)
        children.push_back(node->GetChild(i)->gameObject());
    for (engine::GameObject* child : children)
        engine::Object::DestroyImmediate(child);
}
