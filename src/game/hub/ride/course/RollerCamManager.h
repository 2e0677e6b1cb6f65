#pragma once
// The ride's cameras, numbered from 1: `RollerCamActive` with a number shows exactly that camera; any
// other number hides them all. The number last asked for is kept across scene loads, so a ride's
// start puts it back to the first camera before anything reads it.

#include "engine/core/GameObject.h"
#include "engine/events/EventListener.h"

#include <vector>

class RollerCamManager : public engine::EventListener {
public:
    static inline int ActiveIndex = 1;

    std::vector<engine::Ref<engine::GameObject>> cams;

    void EnableByIndex(int index);
    void OnRollerCamActive(int index);

protected:
    const engine::ListenerTable& Listeners() const override;
};
