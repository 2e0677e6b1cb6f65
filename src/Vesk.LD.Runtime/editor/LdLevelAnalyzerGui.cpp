#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerGui.h"

#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerUnitCell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace {

constexpr float kCellSize = 40;

LdLevelAnalyzerUnitCell* BuildPlainCell(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("Unit Cell", parent);
    object->AddComponent<engine::ui::RectTransform>()->sizeDelta = {kCellSize, kCellSize};
    auto* cell = object->AddComponent<LdLevelAnalyzerUnitCell>();
    cell->mainImage = object->AddComponent<engine::ui::Image>();
    return cell;
}

} // namespace

void LdLevelAnalyzerGui::SetUnits(const std::vector<UnitType>& types) {
    if (engine::ui::RectTransform* rect = panel.Get()) {
        const int columns = (static_cast<int>(types.size()) + kCellsPerColumn - 1) / kCellsPerColumn;
        rect->sizeDelta.x = static_cast<float>(columns) * kColumnWidth;
    }
    ClearCells();
    for (UnitType type : types)
        AddCell(type);
}

void LdLevelAnalyzerGui::AddCell(UnitType type) {
    engine::Transform* node = cellNode ? cellNode.Get() : transform();
    LdLevelAnalyzerUnitCell* cell = nullptr;
    if (cellPrefab) {
        engine::GameObject* object = engine::Instantiate(*cellPrefab, node);
        cell = object ? object->GetComponent<LdLevelAnalyzerUnitCell>() : nullptr;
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
    cell->gameObject()->SetActive(true);
    cell->SetUnitType(type);
}

void LdLevelAnalyzerGui::ClearCells() {
    engine::Transform* node = cellNode ? cellNode.Get() : transform();
    // Gone at once, so a refresh in the same frame never shows the old cells beside the new ones.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.push_back(node->GetChild(i)->gameObject());
    for (engine::GameObject* child : children)
        engine::Object::DestroyImmediate(child);
}
