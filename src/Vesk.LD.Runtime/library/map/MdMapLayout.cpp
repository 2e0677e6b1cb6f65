/*
 * Computes where nodes go on the board, for a new map, for levels a stored map lacks, and for
 * snapping to the grid. LayOutNewMap sorts the nodes, chains the numbered ones in a snake, and
 * stacks the rest in tag groups from outsideX on. Rows grow downward, so y falls as the row number
 * rises.
 */
#include "Vesk.LD.Runtime/library/map/MdMapLayout.h"

#include "Vesk.LD.Runtime/library/LdCollation.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/model/LevelData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>

// Adds a number to the name and looks at the result: if that is just the first prefix before the
// unchanged name, the name had no number of its own. This relies on NumberedName and LEVEL_PREFIX
// sharing one format.
bool MdMapLayout::IsNumberedName(const std::string& name) {
    return LevelCreator::NumberedName(name, 0) != fmt::format(LevelCreator::LEVEL_PREFIX, 1) + name;
}

// Puts numbered names first, each part in collation order, and returns how many are numbered.
// Equal names keep their incoming order. The nodes must not be null.
size_t MdMapLayout::SortForNewMap(MdLevelDataList& nodes) {
    std::vector<std::pair<bool, std::shared_ptr<MdLevelData>>> keyed;
    keyed.reserve(nodes.size());
    for (auto& node : nodes)
        keyed.emplace_back(IsNumberedName(node->levelName), std::move(node));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first;
        return LdCollation::Less(a.second->levelName, b.second->levelName);
    });
    size_t ordered = 0;
    while (ordered < keyed.size() && keyed[ordered].first)
        ++ordered;
    for (size_t i = 0; i < keyed.size(); ++i)
        nodes[i] = std::move(keyed[i].second);
    return ordered;
}

// Odd rows run backwards, so neighbours in the chain are neighbours on the board. With five
// columns, index 4 ends row 0 at column 4, index 5 sits right below it, and index 6 is at column
// 3.
engine::Vector2 MdMapLayout::SnakePosition(size_t index) {
    const auto row = static_cast<int>(index / CellGridColumn);
    const auto column = static_cast<int>(index % CellGridColumn);
    const int x = row % 2 == 0 ? column : CellGridColumn - 1 - column;
    return {static_cast<float>(x) * CellWidth, -static_cast<float>(row) * CellHeight};
}

engine::Vector2 MdMapLayout::GridPosition(engine::Vector2 start, size_t index) {
    return {start.x + static_cast<float>(index % CellGridColumn) * CellWidth,
            start.y - static_cast<float>(index / CellGridColumn) * CellHeight};
}

// The untagged group comes first even when empty; the others follow in order of first appearance.
// A node with several tags counts only under its first, so it is placed once.
std::vector<std::pair<std::string, MdLevelDataList>>
MdMapLayout::GroupByFirstTag(const MdLevelDataList& nodes) {
    std::vector<std::pair<std::string, MdLevelDataList>> groups;
    groups.emplace_back(UNTAGGED, MdLevelDataList());
    for (const auto& node : nodes) {
        std::optional<std::vector<std::string>> tags;
        const std::string key =
            LevelData::GetTagsFromLevelName(node->levelName, tags) ? tags->front() : UNTAGGED;
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {key, MdLevelDataList()});
        group->second.push_back(node);
    }
    return groups;
}

void MdMapLayout::LayOutNewMap(MdLevelDataList& nodes, float outsideX) {
    const size_t ordered = SortForNewMap(nodes);
    for (size_t i = 0; i < ordered; ++i) {
        nodes[i]->position = SnakePosition(i);
        if (i > 0)
            nodes[i - 1]->ConnectLevel(nodes[i]);
    }
    const MdLevelDataList rest(nodes.begin() + static_cast<std::ptrdiff_t>(ordered), nodes.end());
    float lastY = 0.0f;
    // Each group starts one row below the last row of the one before. With five columns, a first
    // group of six fills the rows at -1 and -2 cell heights, and the next starts at -3. An empty
    // group leaves lastY alone and takes no room.
    for (const auto& [name, group] : GroupByFirstTag(rest)) {
        const engine::Vector2 start{outsideX, lastY - CellHeight};
        for (size_t k = 0; k < group.size(); ++k) {
            group[k]->position = GridPosition(start, k);
            lastY = group[k]->position.y;
        }
    }
}

// Finds a start below the stored nodes that lie right of outsideX, leaving one row free: if the
// lowest is at -3 cell heights, the start is at -5. With none there it is -1. Rejected positions
// are skipped, as those nodes are still to be placed.
engine::Vector2 MdMapLayout::UnplacedStart(const MdLevelDataList& stored, float outsideX) {
    float rightY = 0.0f;
    for (const auto& node : stored)
        if (node && !node->positionRejected && node->position.x > outsideX)
            rightY = std::min(rightY, node->position.y - CellHeight);
    return {outsideX, rightY - CellHeight};
}

// Works in two passes: each position is rounded to a cell, then the nodes are drawn up and left to
// close gaps. Results come back in input order.
std::vector<engine::Vector2> MdMapLayout::SnapToGrid(const std::vector<engine::Vector2>& positions,
                                                     engine::Vector2 topLeft) {
    using Cell = std::pair<int, int>; // column, row
    std::map<Cell, size_t> cells;
    int maxColumn = 0, maxRow = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const int column = static_cast<int>(std::nearbyint((positions[i].x - topLeft.x) / CellWidth));
        const int row = static_cast<int>(std::nearbyint((topLeft.y - positions[i].y) / CellHeight));
        // One cell holds one node. The earlier input keeps it and a later one moves right to the
        // next free cell, so of two nodes at column 2 the second gets column 3.
        int free = column;
        while (cells.count({free, row}) > 0)
            ++free;
        cells[{free, row}] = i;
        maxColumn = std::max(maxColumn, column);
        maxRow = std::max(maxRow, row);
    }
    const auto isFree = [&](int column, int row) { return cells.count({column, row}) == 0; };
    // Goes row by row from the top left, so the cells a node may move into are already settled and
    // no node is moved twice. Cells with a negative row or column are not visited and stay put.
    for (int r = 0; r <= maxRow + 1; ++r)
        for (int c = 0; c <= maxColumn + 1; ++c) {
            if ((c == 0 && r == 0) || isFree(c, r))
                continue;
            // Moves up first, then left along the new row, stopping at row 1 and column 1, so
            // nothing is pulled into row 0 or column 0. A lone node at column 3, row 3 ends at
            // column 1, row 1; one from column 4, row 3 then ends at column 2, row 1.
            int newRow = r;
            while (newRow - 1 >= 1 && isFree(c, newRow - 1))
                --newRow;
            int newColumn = c;
            while (newColumn - 1 >= 1 && isFree(newColumn - 1, newRow))
                --newColumn;
            // The index is read before the erase, and the erase comes before the insert, so a node
            // that does not move is put back in its own cell.
            const size_t node = cells[{c, r}];
            cells.erase({c, r});
            cells[{newColumn, newRow}] = node;
        }
    std::vector<engine::Vector2> placed(positions);
    for (const auto& [cell, node] : cells)
        placed[node] = {topLeft.x + static_cast<float>(cell.first) * CellWidth,
                        topLeft.y - static_cast<float>(cell.second) * CellHeight};
    return placed;
}
