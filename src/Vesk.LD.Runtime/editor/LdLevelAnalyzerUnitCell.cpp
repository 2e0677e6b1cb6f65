#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerUnitCell.h"

#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/ui/Image.h"

void LdLevelAnalyzerUnitCell::SetUnitType(UnitType type) {
    type_ = type;
    if (engine::ui::Image* image = mainImage.Get())
        image->sprite = UnitSettings::GetSprite(type, TileThemeManager::ThemeNumber);
}
