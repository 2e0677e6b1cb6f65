#include "Vesk.LD.Runtime/model/TileThemeControl.h"

#include "engine/core/StaticReset.h"

engine::Ref<TileThemeControl> TileThemeControl::instance;

namespace {
const bool kReset = engine::StaticReset::Register([] { TileThemeControl::instance = nullptr; });
} // namespace

void TileThemeControl::SetTiles(int32_t uid, UnitType type, const BoundsInt& box) {
    if (TileThemeControl* control = instance.Get())
        control->_SetTiles(uid, type, box);
}

void TileThemeControl::RemoveTiles(int32_t uid, const BoundsInt& box) {
    if (TileThemeControl* control = instance.Get())
        control->_RemoveTiles(uid, box);
}

void TileThemeControl::UpdateGridRect(const GridRect& rect) {
    if (TileThemeControl* control = instance.Get())
        control->_UpdateGridRect(rect);
}
