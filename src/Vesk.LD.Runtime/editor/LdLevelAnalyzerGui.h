#pragma once
// The level analyser's panel: one cell per unit type under `cellNode`, in columns of five cells
// 220 units wide, top to bottom then left to right, so the panel is as wide as its columns (an
// empty list gives width 0). Without a panel or a cell node set, the panel makes its own at the
// top-left of its object on first use.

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
    static constexpr float kCellHeight = 40;
    static constexpr float kRowPitch = 44;

    // Built for each cell; unset, a plain icon cell is built.
    std::shared_ptr<engine::Template> cellPrefab;
    engine::Ref<engine::ui::RectTransform> panel;
    engine::Ref<engine::Transform> cellNode;

    void SetUnits(const std::vector<UnitType>& types);
    void AddCell(UnitType type);
    void ClearCells();

private:
    void EnsurePanel();
    int cellCount_ = 0;
};
