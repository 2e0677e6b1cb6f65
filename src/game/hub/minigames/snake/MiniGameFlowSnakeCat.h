#pragma once
// The snake game's flow: the toast on a random free cell of the grid, a point and a longer snake for
// each toast eaten, the round started by the first move press and ended once by a wall, the body or
// a grid without a free cell, then the score panel a second later.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "game/hub/minigames/frame/MiniGameFlow.h"

#include <memory>
#include <optional>
#include <string>

class Blip;
class Flicker;
class SnakeCat;
class ZuriInputManager;
namespace engine {
class GameObject;
class Transform;
} // namespace engine

class MiniGameFlowSnakeCat : public MiniGameFlow {
public:
    static constexpr const char* FullName = "MiniGameFlowSnakeCat";
    static constexpr const char* kNoEmptyCell = "No empty cells available.";

    MiniGameFlowSnakeCat();

    engine::Ref<SnakeCat> snakeCat;
    engine::Ref<Blip> blip;
    engine::Ref<Flicker> endingFlicker;
    // Bounds the toasts; the snake's own grid size bounds its moves.
    int gridSize = 9;
    float gridWidth = 2.55f;
    std::shared_ptr<engine::Template> toastPrefab;
    engine::Ref<engine::Transform> toastSpawnNode;
    std::string bgmKey = "W02";
    std::string dieSFX = "Play_sfx_boss_move_1";

    // 0 waiting, 1 running.
    int gameState = 0;
    engine::Vector2Int toastCoordinates;
    engine::Ref<engine::GameObject> currentToast;
    bool isGameOver = false;
    bool IsGameOver() const { return isGameOver; }

    void SpawnToast();
    // A cell of the grid the snake does not hold, drawn uniformly from the run's generator; none on
    // a full grid.
    std::optional<engine::Vector2Int> GetUnemptyCell() const;
    // A cell's local position in the grid's space.
    engine::Vector3 C2V(engine::Vector2Int cell) const;

    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;
    engine::Task<void> Prepare() override;
    void OnReady() override;
    void OnRoundStart() override;
    void OnRoundOver() override;

private:
    void OnSnakeCatStartMovement();
    void OnSnakeCatEatToast();
    void AddPoint();

    // The snake game draws the cat as the snake: the characters stay out of play.
    engine::Ref<ZuriPlayerManager> keptOutOfPlay_;

    engine::Ref<ZuriInputManager> input_;
};
