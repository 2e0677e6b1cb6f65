#pragma once
// Collects the tile changes of tile-mode units by uid and applies them to the theme's tile map. The
// class-wide operations reach the scene's instance and do nothing while there is none.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

class TileThemeControl : public engine::Behaviour {
public:
    static engine::Ref<TileThemeControl> instance;

    static void SetTiles(int32_t uid, UnitType type, const BoundsInt& box);
    static void RemoveTiles(int32_t uid, const BoundsInt& box);
    static void UpdateGridRect(const GridRect& rect);

    void Awake() override { instance = this; }

protected:
    virtual void _SetTiles(int32_t /*uid*/, UnitType /*type*/, const BoundsInt& /*box*/) {}
    virtual void _RemoveTiles(int32_t /*uid*/, const BoundsInt& /*box*/) {}
    virtual void _UpdateGridRect(const GridRect& /*rect*/) {}
};
