#pragma once
// One authored node of a world map: the level it stands for, the scene that plays it and the nodes
// it leads to.

#include <optional>
#include <string>
#include <vector>

struct LevelMapNodeSetting {
    // The level key, unique within its world.
    std::string name;
    // The scene that playing the node loads; none for a node without a level yet.
    std::optional<std::string> scene;
    bool startLoadSequenceOnly = false;
    // On the world's main path, as opposed to a branch.
    bool isMain = false;
    bool hasHidden = false;
    // Entering the node on the map loads the map node's own scene instead of `scene`.
    bool useDirectScene = false;
    std::optional<std::string> nextLevelName;
    std::vector<std::string> unlockNodeNames;

    bool isFinalNode() const { return !nextLevelName || nextLevelName->empty(); }
};
