/*
 * Keeps the cell's unit type and has LdUnitIcon draw it with the theme number current at that
 * moment.
 */
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerUnitCell.h"

#include "Vesk.LD.Runtime/editor/ui/LdUnitIcon.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LdLevelAnalyzerUnitCell::SetUnitType(UnitType type) {
    type_ = type;
    LdUnitIcon::Show(mainImage.Get(), nameLabel.Get(), type, TileThemeManager::ThemeNumber);
}
