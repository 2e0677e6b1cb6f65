#pragma once
// The authored setting of one world's map: its key, the world after it, its map scene and its level
// nodes in authored order (the first is where a new world record starts).

#include "game/flow/worldmap/LevelMapNodeSetting.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LevelMapSetting {
public:
    static constexpr const char* kFolder = "MapSettings";

    std::string worldKey;
    // Empty for the last world.
    std::string worldKeyNext;
    std::optional<std::string> mapScene;
    // None when the asset has no node list at all.
    std::optional<std::vector<LevelMapNodeSetting>> nodeSettings;

    // The first node of that name, or null.
    const LevelMapNodeSetting* GetNode(std::string_view levelName) const;
    // False for an empty name, even when a node is named "".
    bool ContainsLevel(std::string_view levelName) const;
    bool HasNodes() const { return nodeSettings && !nodeSettings->empty(); }

    // The authoring factory; the running game makes no settings.
    static std::shared_ptr<LevelMapSetting> Create(const std::string& name);

    // The asset from its JSON text; none with one error naming the label when it does not fit.
    static std::shared_ptr<LevelMapSetting> Parse(std::string_view text, const std::string& label);
    // Registers every shipped setting of the folder (again after a test put others in its place).
    static void RegisterShipped();
};
