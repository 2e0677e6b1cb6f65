#pragma once
// A rectangle that puts blank tiles into the level's tile map (an outline shows it in the editor).

#include "Vesk.LD.Runtime/model/Unit.h"

namespace engine {
class Rectangle;
}

class BlankTileUnit : public Unit {
public:
    engine::Ref<engine::Rectangle> boundRect;

    // Only marks the unit as in tile mode: a new blank tile's record gets no toggles.
    void InitIntegerData(UnitData& record) override;
    void UpdateVisual() override;
    // Records `BlankTile` tiles over its box without refreshing the rectangle's tiles afterwards.
    void UpdateTiles() override;

    static void RegisterTemplate();
};
