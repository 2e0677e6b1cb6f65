#pragma once
// The level analyser's panel: one cell per unit type under `cellNode`, in columns of five cells
// 220 units wide, so the panel is as wide as its columns (an empty list gives width 0).

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
struct Template;
}
namespace engine::ui {
class RectTransform;
}

class LdLevelAnalyzerGui : public engine::Behaviour {
public:
    static constexpr int kCellsPerColumn = 5;
    static constexpr float kColumnWidth = 220;

    // Built for each cell; unset, a plain icon cell is built.
    std::shared_ptr<engine::Template> cellPrefab;
    engine::Ref<engine::ui::RectTransform> panel;
    engine::Ref<engine::Transform> cellNode;

    void SetUnits(const std::vector<UnitType>& types);
    void AddCell(UnitType type);
    void ClearCells();
};
