/*
 * Moves the marker between nodes and enters the one it stands on. Input or a click picks a target,
 * GotoNode starts a tween to it, and OnReachNode makes it the current node and reports the
 * arrival. canInput is false from the start of a move until its arrival, so key and click moves do
 * not overlap. currentNode remains the node left behind during the move, which corridor walks need
 * to know their direction.
 */
#include "game/flow/worldmap/LevelMapPlayer.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/LogConsole.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "game/flow/worldmap/LevelMapInput.h"
#include "game/flow/worldmap/LevelMapManager.h"
#include "game/flow/worldmap/LevelMapNode.h"
#include "game/flow/worldmap/LevelMapNodeCollider.h"
#include "game/services/VeskSFXUtil.h"

namespace {

// The unit vector from `from` to `to` in the map's plane; zero when the two lie within 1e-5.
engine::Vector2 UnitTowards(engine::Vector3 from, engine::Vector3 to) {
    // An offset of (3, 4) has length 5 and gives (0.6, 0.8). The length includes z, so a
    // difference in depth shortens the result.
    const engine::Vector3 v = to - from;
    const float distance = v.magnitude();
    if (distance <= 1e-5f)
        return {};
    return {v.x / distance, v.y / distance};
}

// Waypoints pass without being unlocked, since they have no record that could activate them.
bool MayStandOn(const LevelMapNode* node) {
    return node && (node->isActived || node->isEmpty);
}

} // namespace

const engine::ListenerTable& LevelMapPlayer::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LevelMapPlayer::EnterNode>("EnterNode", {GameEvent::EnterCurrentLevelMapNode}),
        engine::On<&LevelMapPlayer::OnClickLevelMapNode>("OnClickLevelMapNode",
                                                         {GameEvent::ClickLevelMapNode}),
    };
    return table;
}

void LevelMapPlayer::Start() {
    canInput = true;
    if (engine::SpriteRenderer* sprite = mainSpriteRenderer.Get())
        orgFocusSize = sprite->size;
}

// The callbacks hold `this`, so OnDisable has to remove them before the marker goes away. An id of
// 0 stands for not registered.
void LevelMapPlayer::OnEnable() {
    if (!engine::LogConsole::Exists())
        return;
    consoleShownId_ = engine::LogConsole::AddWindowShown([this] { logWindowBlock = true; });
    consoleHiddenId_ = engine::LogConsole::AddWindowHidden([this] { logWindowBlock = false; });
}

void LevelMapPlayer::OnDisable() {
    if (consoleShownId_)
        engine::LogConsole::RemoveWindowShown(consoleShownId_);
    if (consoleHiddenId_)
        engine::LogConsole::RemoveWindowHidden(consoleHiddenId_);
    consoleShownId_ = consoleHiddenId_ = 0;
}

// Enter wins over a direction pressed in the same frame. Linked nodes are tried first, then nodes
// that merely lie near in that direction; the marker shakes if neither search finds one.
void LevelMapPlayer::Update() {
    if (!canInput || logWindowBlock)
        return;
    LevelMapInput* reader = input.Get();
    if (!reader)
        return;
    if (reader->IsEnterButtonDown()) {
        EnterNode();
        return;
    }
    if (!reader->HaveDirection())
        return;
    const engine::Vector2 direction = reader->GetDirection();
    LevelMapNode* target = GetNodeByInput(direction);
    if (!target)
        target = GetOverlapNodeByInput(direction);
    if (!target) {
        if (Vibrator* shaker = vibrator.Get())
            shaker->Shake();
        return;
    }
    GotoNode(target);
}

void LevelMapPlayer::SetToNode(LevelMapNode* node) {
    // A move left running would end in OnReachNode, which would find nextNode null and clear the
    // current node.
    moveTween.Cancel();
    currentNode = node;
    nextNode = nullptr;
    if (node)
        transform()->SetPosition(node->transform()->position());
    canInput = true;
    engine::Dispatch(this, GameEvent::ReachLevelMapNode, node);
}

// Null means the marker has to stop at the waypoint: the corridor forks, ends, or leads to a
// locked level.
LevelMapNode* LevelMapPlayer::CorridorEnd(LevelMapNode* empty, const LevelMapNode* from) {
    LevelMapNode* end = empty->GetNextNodeExcept(from);
    // Walking through a waypoint onto a locked level would skip the levels before it.
    return MayStandOn(end) ? end : nullptr;
}

// Going from A to waypoint e1 with an unlocked B behind it sends the marker straight to B in a
// single move. If CorridorEnd finds nothing, e1 itself is the target and the marker waits there.
void LevelMapPlayer::GotoNode(LevelMapNode* node) {
    if (!node)
        return;
    canInput = false;
    nextNode = node;
    LevelMapNode* target = node;
    if (node->isEmpty)
        if (LevelMapNode* end = CorridorEnd(node, currentNode.Get())) {
            nextNode = end;
            target = end;
        }
    // The camera agent is set to the destination at once, while the marker is still on its way.
    if (LevelMapManager* manager = levelMapManager.Get())
        manager->LookAt(target->transform()->position());
    moveTween = engine::TweenEngine::Get()
                    .Move(transform(), target->transform()->position(), kMoveTime)
                    .SetEase(engine::Easing::OutCubic)
                    .SetOnComplete([this] { OnReachNode(); })
                    .id();
}

// CorridorEnd needs the node the marker came from, and that is lost once currentNode is
// overwritten. If the corridor goes on, input stays off and no arrival is reported for the
// waypoint.
void LevelMapPlayer::OnReachNode() {
    LevelMapNode* reached = nextNode.Get();
    // The next corridor step is taken before the current node changes.
    LevelMapNode* next = reached && reached->isEmpty ? CorridorEnd(reached, currentNode.Get()) : nullptr;
    currentNode = reached;
    if (next) {
        GotoNode(next);
        return;
    }
    nextNode = nullptr;
    canInput = true;
    engine::Dispatch(this, GameEvent::ReachLevelMapNode, currentNode.Get());
}

void LevelMapPlayer::EnterNode() {
    LevelMapNode* node = currentNode.Get();
    if (!node || GameLauncher::InLoadingState || node->isEmpty)
        return;
    // A locked level is never played from the map, however the marker came to stand on it.
    if (!node->isActived)
        return;
    // The move to its own node brings the map back to the marker after scrolling. When it
    // completes, OnReachNode reports the arrival again and turns input back on.
    GotoNode(node);
    canInput = false;
    engine::Dispatch(this, GameEvent::EnterLevelMapNode, node);
    VeskSFXUtil::PlayUISelect(this);
}

// Scores each linked node by how well its direction agrees with the input. For input (1, 0), a
// node at offset (3, 4) scores 0.6 and one at (4, -3) scores 0.8, so the second wins; on a tie the
// earlier link stays.
LevelMapNode* LevelMapPlayer::GetNodeByInput(engine::Vector2 direction) const {
    const LevelMapNode* current = currentNode.Get();
    if (!current || current->connectedNodes.empty())
        return nullptr;
    const engine::Vector3 from = current->transform()->position();
    LevelMapNode* best = nullptr;
    float bestScore = 0;
    for (const engine::Ref<LevelMapNode>& link : current->connectedNodes) {
        LevelMapNode* candidate = link.Get();
        if (!MayStandOn(candidate))
            continue;
        const float score =
            engine::Vector2::Dot(direction, UnitTowards(from, candidate->transform()->position()));
        // The first candidate is taken whatever its score, even a negative one; the minimum is
        // applied once, to the winner.
        if (!best || score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best && bestScore > minInputDot ? best : nullptr;
}

// Finds nodes by their colliders around the current node, whether linked or not. Among those lying
// close enough to the input direction the nearest wins, not the best aligned: at distances 10 and
// 6 the one at 6 is taken.
LevelMapNode* LevelMapPlayer::GetOverlapNodeByInput(engine::Vector2 direction) {
    const LevelMapNode* current = currentNode.Get();
    if (!current)
        return nullptr;
    const engine::Vector3 center = current->transform()->position();
    // The query keeps the lowest ids when its buffer is full, which could drop the nearest node:
    // grow the buffer until every collider in the box fits.
    if (overlaps_.empty())
        overlaps_.resize(64);
    int count = 0;
    for (;;) {
        count = engine::phys3d::Physics::OverlapBox(center, inputOverlapSize, engine::Quaternion::identity(),
                                                    engine::LayerMask::Everything(), overlaps_);
        // A completely full buffer may have cut off results, so 64 hits in 64 places lead to a
        // second query with 128. The buffer is a member, so later calls start with the grown size.
        if (static_cast<size_t>(count) < overlaps_.size())
            break;
        overlaps_.resize(overlaps_.size() * 2);
    }
    LevelMapNode* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        engine::phys3d::Collider* collider = overlaps_[static_cast<size_t>(i)];
        const engine::Vector3 v = collider->transform()->position() - center;
        const float distance = v.magnitude();
        const engine::Vector2 unit =
            distance <= 1e-5f ? engine::Vector2{} : engine::Vector2{v.x / distance, v.y / distance};
        if (engine::Vector2::Dot(direction, unit) <= kOverlapMinDot)
            continue;
        // The box catches every kind of collider; those without a LevelMapNodeCollider are passed
        // over.
        auto* clickable = collider->gameObject()->GetComponent<LevelMapNodeCollider>();
        LevelMapNode* node = clickable ? clickable->node.Get() : nullptr;
        if (!MayStandOn(node))
            continue;
        if (!best || distance < bestDistance) {
            best = node;
            bestDistance = distance;
        }
    }
    return best;
}

// A clicked node needs no link to the current one: the marker goes straight to it. It must be
// activated, so MayStandOn's exception for waypoints does not hold here.
void LevelMapPlayer::OnClickLevelMapNode(LevelMapNode* node) {
    if (!canInput || logWindowBlock || GameLauncher::InLoadingState || !node || node == currentNode.Get() ||
        !node->isActived)
        return;
    // The release that ends a map drag also arrives as a click and must not move the marker.
    if (const LevelMapManager* manager = levelMapManager.Get(); manager && manager->IsScrolling())
        return;
    GotoNode(node);
}

void LevelMapPlayer::ForbiddenMove() {
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
}

void LevelMapPlayer::PlayBreathAnimation() {
    engine::SpriteRenderer* sprite = mainSpriteRenderer.Get();
    if (!sprite)
        return;
    engine::Transform* place = sprite->transform();
    // The goal is measured from the present scale: 1 grows to 1.2, but a call made while the
    // sprite is at 1.1 aims at 1.32.
    engine::TweenEngine::Get()
        .Scale(place, place->localScale() * 1.2f, 0.3f)
        .SetEase(engine::Easing::InOutCubic)
        .SetLoopPingPong(-1);
}
