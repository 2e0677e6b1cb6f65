#pragma once
// A floating soul: a trigger target that, once activated (or from the start of play with "Show On
// Awake"), floats after the cat at an offset with smooth damping. It pauses while the cat travels in
// tubes and follows again when the cat leaves one; a reset puts it back at its unit.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/math/Vector3.h"

class PlayerZuri;

class ToastFloatingSoul : public TriggerTarget {
public:
    engine::Ref<engine::Transform> visualTF;
    bool isFollowingPlayer = false;
    bool showOnAwake = true;
    engine::Vector3 followOffset{2, 2, 0};
    float followSmoothTime = 0.3f;
    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<engine::Transform> playerTF;
    engine::Vector3 targetPos;
    engine::Vector3 followVel;

    void Start() override;
    void Update() override;
    void Activate() override;
    void EnterResetState();
    void EnterPlayState();
    void EnterTubeEntrance();
    void ExitTubeEntrance();

protected:
    const engine::ListenerTable& Listeners() const override;
};
