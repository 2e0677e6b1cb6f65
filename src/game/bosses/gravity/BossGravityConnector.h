#pragma once
// One of the gravity arena's two speedy tube connectors, moved by the boss: raised, dropped, back to
// rest, or (from phase 4) swung between its raised and dropped heights while the cat rides it.

#include "tween/TweenID.h"

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

class SpeedyTubeConnector;
namespace engine {
class Transform;
}

class BossGravityConnector : public engine::EventListener {
public:
    static constexpr const char* FullName = "BossGravityConnector";

    engine::Ref<SpeedyTubeConnector> speedyTubeConnector;
    engine::Ref<engine::Transform> midPosTF, upPosTF, lowerPosTF;
    bool usePingPong = false;
    bool isUsing = false;
    TweenID moveTween;

    void Start() override;
    void OnEnterTubeConnector();
    void OnExitTubeEntrance();
    void MoveUp();
    void DropDown();
    void MoveToOrigin();
    void PingPong();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void MoveTo(engine::Transform* height);
    engine::Transform* Moved() const;
};
