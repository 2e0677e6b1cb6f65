/*
 * Shows a node by its saved record and answers questions about the links between nodes.
 * UpdateByData drives the setters, which share the base sprite and isActived and therefore depend
 * on their order. The link walks look through empty waypoints to the levels behind them:
 * GetNextNodeExcept follows a single corridor for the marker, while GetConnectedLevelSet spreads
 * through forks as well. The authoring operations keep label, object name and levelName equal.
 */
#include "game/flow/worldmap/LevelMapNode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/worldmap/LevelMapLine.h"
#include "game/flow/worldmap/LevelMapText.h"
#include "game/services/LevelMapData.h"

#include <algorithm>

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get())
        target->SetActive(shown);
}

// Switches the whole object that carries the component, so its other components go with it.
template <class T>
void ShowObjectOf(const engine::Ref<T>& component, bool shown) {
    if (T* target = component.Get())
        target->gameObject()->SetActive(shown);
}

bool Contains(const std::vector<LevelMapNode*>& nodes, const LevelMapNode* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

} // namespace

void LevelMapNode::UpdateByData(const LevelMapNodeData* record) {
    if (!record)
        return;
    // A locked branch stays out of sight until the record forces it to show; main nodes are drawn
    // even while locked.
    if (!isMain && !record->isUnlock && !record->ForceShow()) {
        Show(visual, false);
        ShowObjectOf(mainLabel, false);
        ShowObjectOf(connectedLine, false);
        return;
    }
    Show(visual, true);
    // This comes first: it paints the base that SetNodeFinished may paint over, and sets the
    // isActived that SetHidden reads.
    SetNodeUnlock(record->isUnlock);
    // A finished mark alone is not enough: on a locked node it would put the played look over the
    // locked one.
    SetNodeFinished(record->isUnlock && record->isPlayed && record->isFinished);
    SetHidden(record->hiddenState);
    if (LevelMapLine* line = connectedLine.Get()) {
        line->gameObject()->SetActive(true);
        line->UpdateByData(record->isUnlock, isMain);
    }
}

void LevelMapNode::SetNodeUnlock(bool state) {
    if (engine::SpriteRenderer* base = bottomSpriteRenderer.Get())
        (isMain ? (state ? mainUnLockSp : mainLockSp) : (state ? branchUnLockSp : branchLockSp))
            .ApplyTo(*base);
    isActived = state;
    // Without its collider a locked node receives no clicks.
    Show(clickCollider, state);
    ShowObjectOf(mainLabel, state);
}

// False resets the label's colour but not the base, which keeps the look that SetNodeUnlock gave
// it.
void LevelMapNode::SetNodeFinished(bool state) {
    if (state)
        if (engine::SpriteRenderer* base = bottomSpriteRenderer.Get())
            (isMain ? mainPlayedSp : branchPlayedSp).ApplyTo(*base);
    if (LevelMapText* label = mainLabel.Get())
        label->color = state ? mainLabelPlayColor : mainLabelUnplayColor;
}

void LevelMapNode::SetHidden(int state) {
    engine::SpriteRenderer* sign = hiddenSpriteRenderer.Get();
    if (!sign)
        return;
    sign->gameObject()->SetActive(isActived && hasHidden);
    // Any number but 2 reads as not found, also one no version of the game writes.
    (state == 2 ? hiddenActiveSp : hiddenUnactiveSp).ApplyTo(*sign);
}

// A node without a parent has no siblings to count, so its links and itself serve as the bound.
size_t LevelMapNode::MapNodeCount() const {
    const engine::Transform* parent = transform()->parent();
    return parent ? static_cast<size_t>(parent->childCount()) : connectedNodes.size() + 1;
}

// In a corridor A, e1, e2, B, asking e1 with A excepted steps to e2, which is empty, then from e2
// with e1 excepted to B, which is returned.
LevelMapNode* LevelMapNode::GetNextNodeExcept(const LevelMapNode* exceptNode) const {
    const LevelMapNode* from = exceptNode;
    const LevelMapNode* at = this;
    // A corridor passes each node at most once, so a longer walk runs round a ring.
    const size_t bound = MapNodeCount();
    for (size_t steps = 0;; ++steps) {
        // Two links leave exactly one way on; at a fork or a dead end there is no single answer.
        if (!from || at->connectedNodes.size() != 2)
            return nullptr;
        LevelMapNode* next = nullptr;
        for (const engine::Ref<LevelMapNode>& link : at->connectedNodes)
            if (LevelMapNode* linked = link.Get(); linked && linked != from) {
                next = linked;
                break;
            }
        if (!next || !next->isEmpty)
            return next;
        // The map's build has named the ring.
        if (steps >= bound)
            return nullptr;
        from = at;
        at = next;
    }
}

// The starting node is in the result even if it is not empty itself.
std::vector<LevelMapNode*> LevelMapNode::CollectAllEmptyNodes() {
    std::vector<LevelMapNode*> found{this};
    // Depth first in link order, without recursion: a stack of (node, next link index).
    std::vector<std::pair<LevelMapNode*, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& [node, index] = stack.back();
        if (index >= node->connectedNodes.size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the push below, because growing the stack may leave `node` and
        // `index` referring to freed memory.
        LevelMapNode* linked = node->connectedNodes[index++].Get();
        if (linked && linked->isEmpty && !Contains(found, linked)) {
            found.push_back(linked);
            stack.emplace_back(linked, 0);
        }
    }
    return found;
}

std::vector<LevelMapNode*>
LevelMapNode::CollectEmptyNodesConnected(const std::vector<LevelMapNode*>& emptyNodes) {
    std::vector<LevelMapNode*> levels;
    for (LevelMapNode* member : emptyNodes)
        if (member)
            for (const engine::Ref<LevelMapNode>& link : member->connectedNodes)
                if (LevelMapNode* linked = link.Get();
                    linked && !linked->isEmpty && !Contains(levels, linked))
                    levels.push_back(linked);
    return levels;
}

// No value means the node has no links; an empty list means its links led to nothing new. A
// waypoint links back to this node, so this node appears in its own result unless the caller has
// put it into processedLevels.
std::optional<std::vector<LevelMapNode*>>
LevelMapNode::GetConnectedLevelSet(const std::vector<LevelMapNode*>& processedLevels) {
    if (connectedNodes.empty())
        return std::nullopt;
    std::vector<LevelMapNode*> levels;
    auto add = [&](LevelMapNode* node) {
        if (!Contains(processedLevels, node) && !Contains(levels, node))
            levels.push_back(node);
    };
    for (const engine::Ref<LevelMapNode>& link : connectedNodes) {
        LevelMapNode* linked = link.Get();
        if (!linked || Contains(processedLevels, linked))
            continue;
        if (!linked->isEmpty)
            add(linked);
        else
            for (LevelMapNode* level : CollectEmptyNodesConnected(linked->CollectAllEmptyNodes()))
                add(level);
    }
    return levels;
}

// The name must be cleared before OnMainLabelChanged, which copies it to the label and the object.
void LevelMapNode::SetEmptyNode() {
    isEmpty = true;
    levelName.clear();
    OnMainLabelChanged();
    Show(visual, false);
    Show(emptyNode, true);
}

void LevelMapNode::OnMainLabelChanged() {
    if (LevelMapText* label = mainLabel.Get())
        label->text = levelName;
    // The manager finds nodes and their records by this object name, so it has to follow
    // levelName.
    gameObject()->name = levelName;
}

void LevelMapNode::SetIsMainNode(bool state) {
    isMain = state;
}
