/*
 * Moves a visual towards a point beside the cat each frame for as long as a single flag,
 * isFollowingPlayer, is set. Activation, the start of play and the tube events do no moving
 * themselves; they only switch that flag, and Update acts on it. Start must have found the cat
 * first, otherwise Update does nothing.
 */
#include "game/gadgets/toasters/ToastFloatingSoul.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"

const engine::ListenerTable& ToastFloatingSoul::Listeners() const {
    // The table is static, so it is built once and shared by all souls. Tube entrances and
    // connectors lead to the same two handlers.
    static const engine::ListenerTable table{
        engine::On<&ToastFloatingSoul::EnterTubeEntrance>(
            "EnterTubeEntrance", {GameEvent::EnterTubeEntrance, GameEvent::EnterTubeConnector}),
        engine::On<&ToastFloatingSoul::ExitTubeEntrance>(
            "ExitTubeEntrance", {GameEvent::ExitTubeEntrance, GameEvent::ExitTubeConnector}),
    };
    return table;
}

void ToastFloatingSoul::Start() {
    if (auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>())
        if (PlayerZuri* cat = players->playerZuri()) {
            playerZuri = cat;
            playerTF = cat->transform();
        }
}

void ToastFloatingSoul::Activate() {
    TriggerTarget::Activate();
    isFollowingPlayer = true;
}

void ToastFloatingSoul::EnterResetState() {
    isFollowingPlayer = false;
    // The damping velocity is cleared too, or the next follow would start with the speed left from
    // the last one.
    followVel = engine::Vector3::zero();
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalPosition(engine::Vector3::zero());
}

void ToastFloatingSoul::EnterPlayState() {
    if (showOnAwake)
        isFollowingPlayer = true;
}

void ToastFloatingSoul::EnterTubeEntrance() {
    isFollowingPlayer = false;
}

void ToastFloatingSoul::ExitTubeEntrance() {
    isFollowingPlayer = true;
}

void ToastFloatingSoul::Update() {
    engine::Transform* visual = visualTF.Get();
    engine::Transform* cat = playerTF.Get();
    if (!isFollowingPlayer || !visual || !cat)
        return;
    // With the default offset a cat at (5, 1, 0) gives the target (7, 3, 0).
    targetPos = cat->position() + followOffset;
    // SmoothDamp keeps its speed in followVel between frames, so that field must persist. The
    // visual moves in world space while the unit stays put, which is why a local zero brings it
    // home.
    visual->SetPosition(engine::Vector3::SmoothDamp(visual->position(), targetPos, followVel,
                                                    followSmoothTime, engine::Mathf::Infinity,
                                                    engine::Time::deltaTime()));
}
