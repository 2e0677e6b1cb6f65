#pragma once
// A room at play time: its cells and collider, camera setting and origin, the checkpoints and hint
// signs that belong to it; a trigger source whose targets are on while the player is in the room.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/math/Vector3.h"

#include <vector>

class HintObject;
class PlayerCheckPoint;
namespace engine::phys2d {
class BoxCollider2D;
}

class CameraBounds : public TriggerSource {
public:
    static constexpr float kSkipAfterSeconds = 60.0f;

    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider2D;
    GridRect gridRect;
    int camSettingIndex = 0;
    std::vector<engine::Ref<PlayerCheckPoint>> checkPoints;
    std::vector<engine::Ref<HintObject>> hintObjects;
    bool allowPlayerReset = true;
    engine::Vector3 originOffset;
    // Numbers the rooms' object names for the whole run.
    static int index;
    bool state = false;
    bool showingHints = false;
    // Scaled game time at which the hint timer started; 0 = not started.
    float showHintsTime = 0.0f;

    engine::Vector3 Origin() const;
    bool HasHint() const { return !hintObjects.empty(); }
    bool ShowingHints() const { return showingHints; }
    bool CouldSkipLevel() const;
    // Only x and y count.
    bool IsInBounds(engine::Vector3 point) const;
    void SetState(bool value);
    void ResetRespawnState();
    void ShowHints();
    void FlagEnter();

    void Start() override;
};
