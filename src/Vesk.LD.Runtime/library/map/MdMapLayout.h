#pragma once
// Where the map designer puts nodes: the order and places of a new map (the numbered levels in a
// snake of rows of five, the rest grouped by their first tag beside the map area), the start of the
// levels a stored map does not hold yet, and the group menu's snap to the grid. Pure functions over
// positions and names, so the layouts are the same on every machine.

#include "Vesk.LD.Runtime/library/map/MdLevelData.h"
#include "engine/math/Vector2.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MdMapLayout {
    MdMapLayout() = delete;

    static constexpr float CellWidth = 10.0f;
    static constexpr float CellHeight = 8.0f;
    static constexpr int CellGridColumn = 5;
    static constexpr const char* UNTAGGED = "UnTagged";

    // Whether the name starts with a level number ("L03 ", "l3b "), by the library's numbering rule.
    static bool IsNumberedName(const std::string& name);

    // A new map's order: numbered names first, then by the library's collation, stably. Answers how
    // many leading nodes are numbered: they form the chain.
    static size_t SortForNewMap(MdLevelDataList& nodes);
    // The i-th chained level: rows of five, every second row running back.
    static engine::Vector2 SnakePosition(size_t index);
    // The k-th node of a block of five columns that starts at `start` and grows downwards.
    static engine::Vector2 GridPosition(engine::Vector2 start, size_t index);
    // The unchained levels by their first tag, "UnTagged" first (even when empty), then the groups in
    // the order they are first met.
    static std::vector<std::pair<std::string, MdLevelDataList>> GroupByFirstTag(const MdLevelDataList& nodes);
    // Places every node of a new map: snake, chain links, then the groups from `outsideX`.
    static void LayOutNewMap(MdLevelDataList& nodes, float outsideX);

    // The first place of the levels a stored map does not hold: 8 below the lowest stored node right
    // of `outsideX` (or 8 below 0 without one).
    static engine::Vector2 UnplacedStart(const MdLevelDataList& stored, float outsideX);

    // The group menu's snap: the nodes go to cells of the grid that starts at the group's top-left,
    // each to the first free cell at or right of its nearest one, then up and left into free cells
    // (never into row 0 or column 0 that way). Answers the new positions in the given order.
    static std::vector<engine::Vector2> SnapToGrid(const std::vector<engine::Vector2>& positions,
                                                   engine::Vector2 topLeft);
};
