#include "Vesk.LD.Runtime/library/map/MdMapLayout.h"

#include "Vesk.LD.Runtime/library/LdCollation.h"
#include "Vesk.LD.Runtime/model/LevelData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

size_t MdMapLayout::LevelNumberLength(std::string_view name) {
    if (name.size() < 3 || (name[0] != 'L' && name[0] != 'l'))
        return 0;
    size_t i = 1;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])))
        ++i;
    if (i == 1 || i >= name.size())
        return 0;
    if (name[i] == ' ')
        return i + 1;
    if (std::isalpha(static_cast<unsigned char>(name[i])) && i + 1 < name.size() && name[i + 1] == ' ')
        return i + 2;
    return 0;
}

size_t MdMapLayout::SortForNewMap(MdLevelDataList& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
        const bool numberedA = IsNumberedName(a->levelName);
        const bool numberedB = IsNumberedName(b->levelName);
        if (numberedA != numberedB)
            return numberedA;
        return LdCollation::Less(a->levelName, b->levelName);
    });
    size_t ordered = 0;
    while (ordered < nodes.size() && IsNumberedName(nodes[ordered]->levelName))
        ++ordered;
    return ordered;
}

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
    for (const auto& [name, group] : GroupByFirstTag(rest)) {
        const engine::Vector2 start{outsideX, lastY - CellHeight};
        for (size_t k = 0; k < group.size(); ++k) {
            group[k]->position = GridPosition(start, k);
            lastY = group[k]->position.y;
        }
    }
}

engine::Vector2 MdMapLayout::UnplacedStart(const MdLevelDataList& stored, float outsideX) {
    float rightY = 0.0f;
    for (const auto& node : stored)
        if (node && !node->positionRejected && node->position.x > outsideX)
            rightY = std::min(rightY, node->position.y - CellHeight);
    return {outsideX, rightY - CellHeight};
}

std::vector<engine::Vector2> MdMapLayout::SnapToGrid(const std::vector<engine::Vector2>& positions,
                                                     engine::Vector2 topLeft) {
    using Cell = std::pair<int, int>; // column, row
    std::map<Cell, size_t> cells;
    int maxColumn = 0, maxRow = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const int column = static_cast<int>(std::nearbyint((positions[i].x - topLeft.x) / CellWidth));
        const int row = static_cast<int>(std::nearbyint((topLeft.y - positions[i].y) / CellHeight));
        int free = column;
        while (cells.count({free, row}) > 0)
            ++free;
        cells[{free, row}] = i;
        maxColumn = std::max(maxColumn, column);
        maxRow = std::max(maxRow, row);
    }
    const auto isFree = [&](int column, int row) { return cells.count({column, row}) == 0; };
    for (int r = 0; r <= maxRow + 1; ++r)
        for (int c = 0; c <= maxColumn + 1; ++c) {
            if ((c == 0 && r == 0) || isFree(c, r))
                continue;
            int newRow = r;
            while (newRow - 1 >= 1 && isFree(c, newRow - 1))
                --newRow;
            int newColumn = c;
            while (newColumn - 1 >= 1 && isFree(newColumn - 1, newRow))
                --newColumn;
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
