#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

engine::GameObject* LevelFolderPanel::Column() {
    return mainListRect ? mainListRect.Get() : gameObject();
}

void LevelFolderPanel::Show() {
    shown_ = true;
    Column()->SetActive(true);
}

void LevelFolderPanel::Hide() {
    shown_ = false;
    Column()->SetActive(false);
}

void LevelFolderPanel::Toggle() {
    if (shown_)
        Hide();
    else
        Show();
}

void LevelFolderPanel::SetOperationTextVisible(bool state) {
    if (engine::ui::Text* label = operationLabel.Get())
        label->gameObject()->SetActive(state);
}
