#pragma once
// The walks over a map from its start: display titles (L01, L02, L02A: main levels and scenes count
// up, a branch takes the number it hangs from and the next letter), the level chain the reorder
// renames, and the order the test table lists levels in. Every walk starts at the first live link of
// the first start node, goes depth-first through live links in their order, and ends at nodes it has
// already seen.

#include "Vesk.LD.Runtime/library/map/MdLevelData.h"

#include <string>
#include <vector>

struct MdMapTitles {
    MdMapTitles() = delete;

    static constexpr const char* MAIN_LEVEL_FORMAT = "L{0:02}";
    static constexpr const char* BRANCH_LEVEL_FORMAT_1 = "L{0:02}{1}";
    static constexpr char BRANCH_SIGN = 'A';

    struct Report {
        std::string levelLines;
        std::string extraLines;
        int mainLevels = 0;
        int branches = 0;
    };

    // Sets every title; nodes the walk does not reach get the empty title. With `report`, writes the
    // titles and the marked levels to the log as two messages.
    static void UpdateDisplayTitles(const MdLevelDataList& nodes, bool report);
    static Report BuildTitles(const MdLevelDataList& nodes);
    // The nodes in the walk's order.
    static std::vector<std::shared_ptr<MdLevelData>> WalkOrder(const MdLevelDataList& nodes);

    // The chain the reorder renames: its head is found by following links backwards from the first
    // linked node, then the first links are followed forwards. A first link to a node not on the map
    // ends the chain there.
    static std::vector<std::shared_ptr<MdLevelData>> ReorderChain(const MdLevelDataList& nodes);
};
