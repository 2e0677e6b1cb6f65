/*
 * Polls the input manager fetched in Start on each frame and, while the restart button reads as
 * down, takes the path OnReset selects.
 */
#include "game/gadgets/CheckResetScene.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/services/VeInputManager.h"
#include "tween/GameEventBasic.h"

void CheckResetScene::Start() {
    input = VeInputManager::GetInstance();
}

void CheckResetScene::Update() {
    VeInputManager* buttons = input.Get();
    if (!buttons || !buttons->IsRestartButtonDown())
        return;
    if (OnReset == Type::LevelResetEvent)
        GameUtil::Dispatch(this, GameEventBasic::LevelReset);
    else
        GameUtil::ReloadScene();
}
