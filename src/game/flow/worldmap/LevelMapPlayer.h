#pragma once
// The marker on a world map: stands on a node, steps along the node's links by the pressed
// direction (or to a near unlocked node in that direction), passes corridors of empty nodes in one
// move, jumps to a clicked unlocked node, and enters its node's level on Submit. A corridor ending
// at a locked level stops on its waypoint, and a locked node is never entered.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <vector>

namespace engine {
class SpriteRenderer;
namespace phys3d {
class Collider;
}
} // namespace engine

class LevelMapInput;
class LevelMapManager;
class LevelMapNode;
class Vibrator;

class LevelMapPlayer : public engine::EventListener {
public:
    static constexpr float minInputDot = 0.3f;
    static constexpr float kOverlapMinDot = 0.2f;
    static constexpr float kMoveTime = 0.13f;

    engine::Ref<LevelMapInput> input;
    engine::Ref<Vibrator> vibrator;
    engine::Ref<engine::SpriteRenderer> mainSpriteRenderer;
    engine::Ref<LevelMapManager> levelMapManager;
    engine::Vector3 inputOverlapSize{170, 170, 1};

    engine::Ref<LevelMapNode> currentNode;
    engine::Ref<LevelMapNode> nextNode;
    bool canInput = false;
    bool logWindowBlock = false;
    engine::Vector2 orgFocusSize;
    TweenID moveTween;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetToNode(LevelMapNode* node);
    void GotoNode(LevelMapNode* node);
    void EnterNode();
    LevelMapNode* GetNodeByInput(engine::Vector2 direction) const;
    LevelMapNode* GetOverlapNodeByInput(engine::Vector2 direction);
    void OnReachNode();
    void OnClickLevelMapNode(LevelMapNode* node);
    void ForbiddenMove();
    void PlayBreathAnimation();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // The far end of the corridor that starts at the empty node, seen from `from`, when the marker
    // may stand there (unlocked or empty); else none.
    static LevelMapNode* CorridorEnd(LevelMapNode* empty, const LevelMapNode* from);

    std::vector<engine::phys3d::Collider*> overlaps_;
    int consoleShownId_ = 0;
    int consoleHiddenId_ = 0;
};
