#pragma once
// A platform that sinks under the characters' weight: every 0.12 s its sensors weigh what stands on
// them, then the box moves in one whole tween (a change of weight during a move waits for the next
// check after it). A Binary box moves by a fixed offset while anything weighs on it; a Continous box
// sinks by a distance per unit of weight. A body is weighed once per check, however many sensors or
// colliders see it.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "tween/Ease.h"
#include "tween/TweenID.h"

#include <vector>

class IObjectWeight;
class WeightSensor;

class WeightSenseBox : public engine::Behaviour {
public:
    enum class MoveSpeedType { Time = 0, Speed = 1 };
    enum class SenseType { Continous = 0, Binary = 1 };
    static constexpr float kCheckPeriod = 0.12f;

    float moveUnitDistance = 2;
    MoveSpeedType moveSpeedType = MoveSpeedType::Time;
    SenseType senseType = SenseType::Continous;
    engine::Vector3 binaryOffset;
    float moveSpeed = 5;
    float moveTime = 1;
    Ease easeType = Ease::Cubic;
    std::vector<engine::Ref<WeightSensor>> sensors;
    TweenID moveTween;
    float totalWeight = 0;
    engine::Vector3 startLocalPos;
    int weightCheckTask = 0;

    bool useMoveSpeed() const { return moveSpeedType == MoveSpeedType::Speed; }
    bool useMoveTime() const { return moveSpeedType == MoveSpeedType::Time; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void AddWeight(float weight) { totalWeight += weight; }
    void LoseWeight(float weight) { totalWeight -= weight; }
    // Weighs `body` unless this check weighed it already.
    void AddWeightOnce(const IObjectWeight& body);
    // One check: weigh, then move towards the target the weight gives.
    void CheckWeight();
    void CheckWeightAndMoveContinous();
    void CheckWeightAndMoveBinary();
    void ToPos(engine::Vector3 target);
    // The move cancelled; back at local zero.
    void ResetState();
    // Stops the check loop.
    void CancelUpdatePreview();

private:
    engine::Task<void> CheckLoop();
    void Weigh();

    bool started_ = false;
    // The bodies weighed in the running check; kept between checks so that a check allocates nothing.
    std::vector<const IObjectWeight*> weighed_;
};
