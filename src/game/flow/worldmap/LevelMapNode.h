#pragma once
// One node of a world map: a level (or an empty waypoint the marker passes over), its links to the
// nodes the marker may walk to, and its display by the world's saved record (locked, unlocked,
// played, finished, the hidden part's sign, its line). Walks over corridors of empty nodes are
// bounded by the map's node count, so a ring of waypoints in a layout answers none.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "game/flow/worldmap/LevelMapLook.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

class LevelMapLine;
class LevelMapText;
struct LevelMapNodeData;

class LevelMapNode : public engine::Behaviour {
public:
    bool isEmpty = false;
    bool useDirectScene = false;
    bool isMain = true;
    bool forceUnlock = false;
    bool hasHidden = false;
    std::vector<engine::Ref<LevelMapNode>> connectedNodes;
    engine::Ref<LevelMapLine> connectedLine;
    std::string levelName;
    // The scene path played with `useDirectScene`.
    std::optional<std::string> scene;

    engine::Ref<engine::GameObject> visual;
    engine::Ref<engine::GameObject> emptyNode;
    engine::Ref<LevelMapText> mainLabel;
    engine::Ref<engine::GameObject> clickCollider;
    engine::Ref<engine::SpriteRenderer> bottomSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> hiddenSpriteRenderer;

    LevelMapLook mainLockSp = LevelMapLook::Named("main lock");
    LevelMapLook mainUnLockSp = LevelMapLook::Named("main unlock");
    LevelMapLook mainPlayedSp = LevelMapLook::Named("main played");
    LevelMapLook branchLockSp = LevelMapLook::Named("branch lock");
    LevelMapLook branchUnLockSp = LevelMapLook::Named("branch unlock");
    LevelMapLook branchPlayedSp = LevelMapLook::Named("branch played");
    LevelMapLook hiddenUnactiveSp = LevelMapLook::Named("hidden unactive");
    LevelMapLook hiddenActiveSp = LevelMapLook::Named("hidden active");
    engine::Color mainLabelUnplayColor = LevelMapLook::LabelUnplayColor();
    engine::Color mainLabelPlayColor = LevelMapLook::LabelPlayColor();

    // Shown unlocked: the marker may stand on it.
    bool isActived = false;

    // Without a record nothing changes.
    void UpdateByData(const LevelMapNodeData* record);
    void SetNodeUnlock(bool state);
    void SetNodeFinished(bool state);
    void SetHidden(int state);

    // Through a corridor of two-link empty nodes: the first non-empty node beyond it, or none (no
    // excepted node, not two links, an end at an empty node of other links, or a walk longer than
    // the map, which is logged).
    LevelMapNode* GetNextNodeExcept(const LevelMapNode* exceptNode) const;
    // This node and every empty node reachable from it through empty nodes, depth first in link order.
    std::vector<LevelMapNode*> CollectAllEmptyNodes();
    // Every non-empty node linked to a member, each once.
    static std::vector<LevelMapNode*>
    CollectEmptyNodesConnected(const std::vector<LevelMapNode*>& emptyNodes);
    // The level nodes one step away, seen through empty nodes; none without links.
    std::optional<std::vector<LevelMapNode*>>
    GetConnectedLevelSet(const std::vector<LevelMapNode*>& processedLevels);

    bool scenePathNotEmpty() const { return scene && !scene->empty(); }

    // Authoring operations, run by the map builder.
    void SetEmptyNode();
    void OnMainLabelChanged();
    void SetIsMainNode(bool state);

    // The most nodes a walk may pass: the node's siblings under the map's node parent.
    size_t MapNodeCount() const;
};
