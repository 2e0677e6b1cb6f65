#pragma once
// A cloud wall across the track: it blocks while the toast is on the board and opens while the toast
// is thrown, so the throw is the way through.

#include "engine/core/GameObject.h"
#include "engine/events/EventListener.h"

class RollerCloudWall : public engine::EventListener {
public:
    engine::Ref<engine::GameObject> wallGo;

    void Start() override;
    void SetWallEnable(bool on);
    void OnRollerZuriDisassemble() { SetWallEnable(false); }
    void OnRollerZuriAssemble() { SetWallEnable(true); }

protected:
    const engine::ListenerTable& Listeners() const override;
};
