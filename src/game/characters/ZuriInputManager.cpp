#include "game/characters/ZuriInputManager.h"

#include "engine/input/InputPlayer.h"

ZuriInputManager* ZuriInputManager::GetInstance() {
    return dynamic_cast<ZuriInputManager*>(InputManager::Instance());
}

bool ZuriInputManager::ButtonA11ySlowMotionDown() const {
    return player && player->GetButtonDown(BUTTON_A11Y_SLOW_MOTION);
}
