/*
 * Lists the unit types a level uses and checks the framing of its rooms. The list runs from
 * ToggleAnalyzer or EnableAnalyzer through Analyzer to ShownUnitTypes, which walks the layers, and
 * on to the panel; Analyzer stops at once while the canvas is inactive. RatioCheck does not depend
 * on the canvas. Both reach the level through the tool's layer manager.
 */
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzer.h"

#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerGui.h"
#include "Vesk.LD.Runtime/model/CameraBoundsSettings.h"
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>

namespace {

// Each of the room's two outer framings must end on a wall at all four corners.
bool RoomFramedByWalls(CameraBoundsUnit& room, const LayerGridManager& layers) {
    const CameraBoundsSettingEntry* entry = room.CurrentEntry();
    // A room without a current entry has no sizes to test, so it passes.
    if (!entry)
        return true;
    const engine::Transform* centre = room.centerTF ? room.centerTF.Get() : room.transform();
    const engine::Vector2Int c = WorldGrid::GetGridPosByWorldPos(centre->position());
    for (const engine::Vector2Int size : {entry->safeRect2, entry->safeRect3}) {
        // Integer division truncates toward zero, so odd and even sizes reach the same columns.
        const int w = size.x;
        const int h = size.y;
        // With c.x = 10 and a width of 41 the columns are 10 - 20 = -10 and 10 + 20 = 30; a width
        // of 40 gives the same two.
        const std::array<engine::Vector2Int, 4> corners{engine::Vector2Int{c.x + (-w) / 2, c.y + h / 2},
                                                        engine::Vector2Int{c.x + w / 2, c.y + h / 2},
                                                        engine::Vector2Int{c.x + (-w) / 2, c.y + (-h) / 2},
                                                        engine::Vector2Int{c.x + w / 2, c.y + (-h) / 2}};
        for (const engine::Vector2Int corner : corners)
            if (layers.GetUnits(corner, UnitLayerMask::Wall).empty())
                return false;
    }
    return true;
}

} // namespace

bool LdLevelAnalyzer::IsToolActive() const {
    const engine::GameObject* canvas = extraCanvas.Get();
    return canvas && canvas->activeSelf();
}

void LdLevelAnalyzer::ToggleAnalyzer() {
    if (engine::GameObject* canvas = extraCanvas.Get())
        canvas->SetActive(!canvas->activeSelf());
    // Analyzer checks the canvas again, so switching off does not touch the panel's cells.
    Analyzer();
}

void LdLevelAnalyzer::EnableAnalyzer() {
    // An analyser that is already on is left as it is, without a refresh; Analyzer is the call for
    // that.
    if (IsToolActive())
        return;
    if (engine::GameObject* canvas = extraCanvas.Get())
        canvas->SetActive(true);
    Analyzer();
}

// IsToolActive is true only with a canvas set, so extraCanvas needs no null check of its own here.
void LdLevelAnalyzer::DisableAnalyzer() {
    if (IsToolActive())
        extraCanvas->SetActive(false);
}

std::vector<UnitType> LdLevelAnalyzer::ShownUnitTypes() const {
    std::vector<UnitType> types;
    const LdToolControl* control = tool.Get();
    const LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return types;
    layers->ProcessAllUnits([&types](Unit& unit) {
        if (unit.dontSave || UnitTypeExtensions::HideInLevelAnalyzer(unit.type))
            return;
        if (std::find(types.begin(), types.end(), unit.type) == types.end())
            types.push_back(unit.type);
    });
    // The walk meets the types in the order of the units; sorting keeps the panel's order the same
    // wherever the units stand.
    std::sort(types.begin(), types.end(),
              [](UnitType a, UnitType b) { return static_cast<int32_t>(a) < static_cast<int32_t>(b); });
    return types;
}

void LdLevelAnalyzer::Analyzer() {
    if (!IsToolActive())
        return;
    if (LdLevelAnalyzerGui* panel = gui.Get())
        panel->SetUnits(ShownUnitTypes());
}

bool LdLevelAnalyzer::RatioCheck() {
    bool allValid = true;
    const LdToolControl* control = tool.Get();
    if (LayerGridManager* layers = control ? control->layerManager.Get() : nullptr)
        for (Unit* unit : layers->GetUnits(UnitType::CameraBounds)) {
            // A unit that is no CameraBoundsUnit is skipped, and one failing room settles the
            // answer. Without a layer manager no room is looked at and the verdict is valid.
            auto* room = dynamic_cast<CameraBoundsUnit*>(unit);
            if (room && !RoomFramedByWalls(*room, *layers)) {
                allValid = false;
                break;
            }
        }
    TextNotification::Show(allValid ? kAllValid : kSomeInvalid);
    return allValid;
}
