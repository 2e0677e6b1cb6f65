/*
 * Answers whether an action was just pressed or is held, looking the input player up afresh on
 * every call. With no player, both answers are false.
 */
#include "game/ui/settings/widgets/UiActions.h"

#include "engine/input/InputMapping.h"
#include "engine/services/LogConsole.h"
#include "game/services/VeInputManager.h"

namespace {

engine::input::InputPlayer* Player() {
    // An open console takes every key; the menus hear none of them.
    if (engine::LogConsole::IsWindowShown())
        return nullptr;
    // The manager's player comes first; player 0 of the mapping stands in once the mapping is
    // ready.
    if (VeInputManager* manager = VeInputManager::GetInstance(); manager && manager->player)
        return manager->player;
    auto* mapping = engine::input::InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return nullptr;
    return &mapping->GetPlayer(0);
}

} // namespace

namespace UiActions {

bool Down(const char* action) {
    engine::input::InputPlayer* player = Player();
    return player && player->GetButtonDown(action);
}

bool Held(const char* action) {
    engine::input::InputPlayer* player = Player();
    return player && player->GetButton(action);
}

} // namespace UiActions
