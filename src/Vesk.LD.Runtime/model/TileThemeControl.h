#pragma once
// Collects the tile changes of tile-mode units by uid and applies them to the theme's tile map in
// batches: every 0.4 s while editing, once when play starts, paced over frames after a level load.
// The class-wide operations reach the scene's instance and do nothing while there is none.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "engine/events/EventListener.h"

#include <cstdint>

class LdToolControl;
class TileThemeManager;
class Unit;

struct TileChangeCommand {
    BoundsInt bounds;
    // Not used by removals.
    UnitType unitType = UnitType::None;
};

class TileThemeControl : public engine::EventListener {
public:
    static constexpr float LOAD_TILE_PER_FRAME = 4.0f;
    static constexpr const char* LOAD_TILE = "Load {0}/{1} tiles...";
    static constexpr const char* LOAD_TILE_END = "Load {0} tiles done!";

    static engine::Ref<TileThemeControl> instance;

    engine::Ref<LdToolControl> ldTool;
    engine::Ref<TileThemeManager> manager;
    float upadateGap = 0.4f;
    engine::OrderedMap<int32_t, TileChangeCommand> removeDict;
    engine::OrderedMap<int32_t, TileChangeCommand> appendDict;
    // Tile-mode units whose tiles are written again at the next flush, by instance id.
    engine::OrderedMap<int64_t, engine::Ref<Unit>> updateUnits;
    float updateTileTime = 0.0f;
    bool shouldCheckUpdate = false;

    // While a level is loaded for the game these write at once, through the first control found.
    static void SetTiles(int32_t uid, UnitType type, const BoundsInt& box);
    static void RemoveTiles(int32_t uid, const BoundsInt& box);
    static void UpdateGridRect(const GridRect& rect);

    // Collected units write again, then removals are applied, then writes.
    void UpdateByCommands();
    void SetEditMode(bool on);
    void SetPlayMode(bool on);
    // Erases the whole tile map and drops everything pending.
    void Clear();
    // The bulk write after a load: pending removals are dropped, writes paced five in the first frame
    // and four in each later one, with a running count.
    engine::Task<void> UpdateNow();
    void OnThemeChanged();
    void ReGenerateColliders();

    void Awake() override;
    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;

    virtual void _SetTiles(int32_t uid, UnitType type, const BoundsInt& box);
    virtual void _RemoveTiles(int32_t uid, const BoundsInt& box);
    virtual void _UpdateGridRect(const GridRect& rect);
};
