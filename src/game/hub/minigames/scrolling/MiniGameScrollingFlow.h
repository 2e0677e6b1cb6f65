#pragma once
// The family of endless scrolling mini-games: a layer of obstacles (`movingParent`) moves past the
// player while the round runs; each time the player's position, taken into the layer's space, passes
// the next mark one point is scored, the mark moves on by `generateGap`, and one obstacle is placed
// ahead of the row: a new one while fewer than `kMaxCount` exist, else the oldest moved to the front.
// At most one point a frame; a frame that passes several marks leaves the rest to the next frames.
// No obstacle is destroyed in a round. The round ends through the characters' deadly contact. The
// games say the axis, the layer's step and what a new or recycled obstacle draws.

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "game/hub/minigames/frame/MiniGameFlow.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class MiniGameScrollingFlow : public MiniGameFlow {
public:
    static constexpr int kInitCount = 6;
    static constexpr int kMaxCount = 10;

    MiniGameScrollingFlow();

    engine::Ref<engine::Transform> movingParent;
    engine::Ref<engine::Transform> playerTF;
    // A child of the layer: the row starts here.
    engine::Ref<engine::Transform> startGeneratePoint;
    std::shared_ptr<engine::Template> obstaclePrefab;
    float generateGap = 1;
    std::string bgmKey = "W01";

    // The next obstacle's offset from the start point along the row.
    float lastGeneratePos = 0;
    // The layer-space coordinate the player must pass for the next point.
    float lastScorePos = 0;

    void Update() override;

    // 1. of the layout: a new obstacle at the row's front.
    void Generate();
    // 2. of the layout: a new obstacle while the pool is not full, else the oldest moved to the front.
    void TryPlace();
    void Place();

    int ObstacleCount() const { return count_; }
    // In layout order: 0 the oldest.
    engine::GameObject* Obstacle(int index) const;

protected:
    // The first obstacles, a frame before the characters enter play.
    engine::Task<void> Prepare() override;
    void SetMusic() override;
    void OnRoundStart() override;
    void OnRoundOver() override;

    // The row's direction in world and in layer space (the layer is not turned).
    virtual engine::Vector3 Ahead() const = 0;
    // The coordinate along which progress is measured, in layer space.
    virtual float Progress(engine::Vector3 local) const = 0;
    // The layer's move per second along its own axes.
    virtual engine::Vector3 LayerVelocity() const = 0;
    virtual void OnGenerated(engine::GameObject& obstacle) = 0;
    virtual void OnRecycled(engine::GameObject&) {}
    // Each running frame after the scoring test, with the player's position in the layer's space.
    virtual void OnRunningFrame(engine::Vector3) {}
    const std::string& MiniGameKey() const;

private:
    void Push(engine::GameObject* obstacle);

    std::array<engine::Ref<engine::GameObject>, kMaxCount> pool_;
    int head_ = 0;
    int count_ = 0;
};
