/*
 * Runs a repeating check that sums the weight on the sensors and tweens the box to a matching
 * place. Each check clears the total, pulses the sensors, which report back through AddWeightOnce,
 * and only then derives the target. Targets are measured from the local position taken in Start,
 * so repeated checks do not add up. Start and OnEnable launch the loop, and OnDisable cancels its
 * token.
 */
#include "game/gadgets/WeightSenseBox.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gadgets/IObjectWeight.h"
#include "game/gadgets/WeightSensor.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

#include <algorithm>

void WeightSenseBox::Start() {
    sensors.clear();
    for (WeightSensor* sensor : GetComponentsInChildren<WeightSensor>(true)) {
        sensor->mainBox = this;
        sensors.emplace_back(sensor);
    }
    weighed_.reserve(8);
    startLocalPos = transform()->localPosition();
    // An OnEnable that comes before Start finds this false and starts no loop, so the first
    // activation does not run two.
    started_ = true;
    GameUtil::Run(CheckLoop());
}

void WeightSenseBox::OnEnable() {
    // The loop ends with the box's disabling; it comes back with the box.
    if (started_)
        GameUtil::Run(CheckLoop());
}

void WeightSenseBox::OnDisable() {
    CancelUpdatePreview();
}

void WeightSenseBox::CancelUpdatePreview() {
    GameUtil::CancelToken(this, weightCheckTask);
}

engine::Task<void> WeightSenseBox::CheckLoop() {
    const engine::CancellationToken token = GameUtil::GetToken(this, weightCheckTask);
    while (true) {
        co_await GameUtil::TaskDelay(kCheckPeriod, token);
        CheckWeight();
    }
}

void WeightSenseBox::CheckWeight() {
    if (senseType == SenseType::Binary)
        CheckWeightAndMoveBinary();
    else
        CheckWeightAndMoveContinous();
}

void WeightSenseBox::Weigh() {
    totalWeight = 0;
    weighed_.clear();
    for (const engine::Ref<WeightSensor>& sensor : sensors)
        if (WeightSensor* live = sensor.Get())
            live->Pulse();
}

void WeightSenseBox::AddWeightOnce(const IObjectWeight& body) {
    if (std::find(weighed_.begin(), weighed_.end(), &body) != weighed_.end())
        return;
    weighed_.push_back(&body);
    AddWeight(body.Weight());
}

void WeightSenseBox::CheckWeightAndMoveContinous() {
    Weigh();
    // With 2 units of distance per unit of weight, a weight of 1.5 puts the box 3 below its start.
    ToPos(startLocalPos + engine::Vector3(0, -1, 0) * (totalWeight * moveUnitDistance));
}

void WeightSenseBox::CheckWeightAndMoveBinary() {
    Weigh();
    ToPos(totalWeight > 0 ? startLocalPos + binaryOffset : startLocalPos);
}

void WeightSenseBox::ToPos(engine::Vector3 target) {
    if (moveTween.isTweening())
        return;
    engine::Transform* self = transform();
    const engine::Vector3 here = self->localPosition();
    // The distance is squared, so anything within 0.00001 counts as arrived and starts no tween.
    if ((here - target).sqrMagnitude() < 1e-10f)
        return;
    // At speed 5 a move of 3 takes 0.6 s; a speed of zero or less gives a time of 0 instead of a
    // division by zero.
    const float time = moveSpeedType == MoveSpeedType::Time
                           ? moveTime
                           : (moveSpeed > 0 ? (target - here).magnitude() / moveSpeed : 0);
    engine::Tween& move = TweenExt::TweenLocalPos(self, target, time);
    move.SetEase(EaseType::InOut(easeType));
    TweenExt::setTweenId(move, moveTween);
}

void WeightSenseBox::ResetState() {
    moveTween.Cancel();
    transform()->SetLocalPosition(engine::Vector3::zero());
}
