#pragma once
// The layout of one map scene, read from "content/maps/<map scene name>.json": the world, the map's
// size and camera size, the first node, and the nodes in child order with their links and lines.
// Reading refuses what the builder could not place (malformed JSON, a wrong type, a repeated id or
// level name, an unknown link, line or first node, a non-finite position, more than 4,096 nodes or
// links) with one "FILE: ITEM: reason"; `Check` adds what only the content check refuses.

#include "engine/math/Vector2.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LevelMapSetting;

struct LevelMapLayoutNode {
    std::string id;
    // Empty for an empty node.
    std::string levelName;
    // y runs from 0 downwards.
    engine::Vector2 position;
    bool isEmpty = false;
    bool isMain = true;
    bool forceUnlock = false;
    bool hasHidden = false;
    bool useDirectScene = false;
    std::optional<std::string> scene;
    // Node ids, in order.
    std::vector<std::string> links;
    // The id of the node this node's line comes from.
    std::optional<std::string> line;
};

struct LevelMapLayout {
    static constexpr size_t kMaxNodes = 4096;
    static constexpr size_t kMaxLinks = 4096;
    static constexpr size_t kMaxFileSize = 4 * 1024 * 1024;
    static constexpr const char* kFolder = "maps";

    std::string world;
    engine::Vector2 mapSize{0, 90};
    float orgOrthSize = 45;
    std::string firstNode;
    std::vector<LevelMapLayoutNode> nodes;

    // The node of that id, or null.
    const LevelMapLayoutNode* Find(std::string_view id) const;
    // The index of the node of that id, or nodes.size().
    size_t IndexOf(std::string_view id) const;

    // None with `error` ("FILE: ITEM: reason") when the text is no layout the builder can place.
    static std::optional<LevelMapLayout> Parse(std::string_view text, const std::string& file,
                                               std::string& error);
    // The file read within the size limit, then parsed.
    static std::optional<LevelMapLayout> ReadFile(const std::filesystem::path& file, std::string& error);
    // The content's file of a map scene.
    static std::filesystem::path FileOf(const std::string& mapScene);

    // The first node (in file order) of each ring of empty nodes with two links each: a marker
    // walking into one would go round it for ever.
    std::vector<size_t> EmptyRings() const;

    struct Problem {
        std::string item;
        std::string reason;
    };
    // What the map would do wrong in play: no first node, a node linking itself, a ring of two-link
    // empty nodes, and any difference from the world's node settings.
    std::vector<Problem> Check(const LevelMapSetting& setting) const;
};
