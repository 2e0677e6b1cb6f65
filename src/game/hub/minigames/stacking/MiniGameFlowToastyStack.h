#pragma once
// The toast-stacking game's flow: toasts in the unlocked toast skins fall at random places on a
// start line; the cat catches them on its back into a stack, a point each, while falling hazards
// knock the top toast off (a point less, at most one every `removeToastCD`). The round ends once,
// when the 60-second countdown shows 0 or a character dies, and the score panel follows.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/tween/AnimationCurve.h"
#include "game/hub/minigames/frame/MiniGameFlow.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Blip;
class FallingToast;
class ZuriInputManager;
namespace engine {
namespace phys2d {
class BoxCollider2D;
class Collider2D;
} // namespace phys2d
class GameObject;
class Transform;
namespace ui {
class Text;
}
} // namespace engine

class MiniGameFlowToastyStack : public MiniGameFlow {
public:
    static constexpr const char* FullName = "MiniGameFlowToastyStack";
    static constexpr size_t kMaxColliders = 10;

    MiniGameFlowToastyStack();

    engine::Ref<ZuriInputManager> inputManager;
    // Carries the catch box and the stack; put on the cat's back once the cat is in play.
    engine::Ref<engine::Transform> backRoot;

    std::string bgmKey = "W02";
    std::string collectTag = "Collect";
    std::string deadlyTag = "Deadly";
    float stackHeight = 0.3f;
    std::string zuriAssemble = "Play_sfx_zuri_climb";
    std::string toastRemoveSFX = "Play_sfx_butter_paddle_stick";
    std::string endingSFX = "Play_sfx_toast_soul_transfer";

    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider2D;
    engine::Ref<Blip> blip;
    std::shared_ptr<engine::Template> fallingToast;
    engine::Ref<engine::Transform> modelSpawnRoot;
    engine::Ref<engine::Transform> stackRoot;
    engine::Ref<engine::Transform> fallingRoot;
    engine::Ref<engine::Transform> deadlyRoot;
    std::vector<std::shared_ptr<engine::Template>> deadlyPrefabs;

    engine::Vector2 spawnPos;
    float spawnRange = 10;
    engine::Vector2 groundPos;
    float spawnGap = 1;
    float fallTime = 3;
    float deadlySpawnStartDelay = 10;
    engine::Vector2 deadlySpawnGapRange{5, 10};
    float deadlyMoveOffsetY = -10;
    float deadlyMoveTime = 10;
    float removeToastCD = 0.3f;
    engine::AnimationCurve toastDamageFallCurve{{0, 0, 0, 0}, {1, 1, 2, 2}};
    engine::Vector2 toastDamageFallOffset{0, -1};

    engine::Ref<engine::ui::Text> timerText;
    int totalTimer = 60;

    std::vector<engine::Ref<FallingToast>> fallingToasts;
    std::vector<engine::Ref<engine::GameObject>> stackModelsGO;
    // The templates the prepared models came from: objects cannot be copied, so each falling toast
    // builds its model from the one its pick names.
    std::vector<std::shared_ptr<engine::Template>> stackModelSources;
    std::array<engine::phys2d::Collider2D*, kMaxColliders> colliders{};

    int stackIndex = 0;
    float spawnTime = 0;
    float deadlyTime = 0;
    float removeTime = 0.5f;
    float topLocalPosY = 0;
    int currentTime = 0;

    // Prepares one deactivated copy of each unlocked toast skin's model under `modelSpawnRoot`; with
    // none unlocked, the default skin's model, with one warning.
    void PrepareModels();
    void Add(FallingToast* toast);
    void Remove();
    void SpawnToast();
    void SpawnDeadly();
    // A developer button: a character's death.
    void Test();
    // The catch box's frame: the catches, pushes aside and losses of what overlaps it now.
    void CheckCatchBox();

    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;
    engine::Task<void> Prepare() override;
    void OnReady() override;
    void OnRoundStart() override;

private:
    engine::Task<void> Countdown();
    void OnKillPlayer();
    void FitCatchBox();
    void AddPoint();
    void TakePoint();
    void ShowTime();
};
