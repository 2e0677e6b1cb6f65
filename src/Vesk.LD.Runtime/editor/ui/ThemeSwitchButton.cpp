/*
 * Steps the shared theme number and redraws the label before sending the event, so that listeners
 * run when number and label already agree.
 */
#include "Vesk.LD.Runtime/editor/ui/ThemeSwitchButton.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/ui/Text.h"

#include <string>

void ThemeSwitchButton::OnClicked() {
    TileThemeManager::GotoNextTheme();
    UpdateVisual();
    GameUtil::Dispatch(this, LDEvent::ThemeChanged);
}

void ThemeSwitchButton::UpdateVisual() {
    if (engine::ui::Text* label = indexLabel.Get())
        label->text = std::to_string(TileThemeManager::ThemeNumber);
}
