#pragma once
// Where a player's re-mapped controller maps are kept between runs. The mapping layer calls it at
// start and on every controller change; without one the default maps stand.

#include "engine/input/ControllerMap.h"

namespace engine::input {

class Controller;
class InputPlayer;

class UserDataStore {
public:
    virtual ~UserDataStore() = default;

    virtual void OnInitialize() {}
    virtual void OnControllerConnected(Controller&) {}
    virtual void OnControllerPreDisconnect(Controller&) {}
    virtual void OnControllerDisconnected(Controller&) {}

    // Everything, or one player's maps.
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void SavePlayer(InputPlayer& player) = 0;
    virtual void LoadPlayer(InputPlayer& player) = 0;
    virtual void SaveControllerMap(InputPlayer& player, const ControllerMap& map) = 0;
    // Replaces the player's map of that controller, category and layout when one is stored.
    virtual bool LoadControllerMap(InputPlayer& player, const Controller& controller, int categoryId,
                                   int layoutId) = 0;
};

} // namespace engine::input
