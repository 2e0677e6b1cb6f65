#pragma once
// The browse screen's folder column. So far it only comes and goes: the column of folders, its
// menus and its dialogs are still to be built here. The operation hint is the line shown while a
// level cell is dragged over the column.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

class LevelFolderPanel : public engine::Behaviour {
public:
    // The column's own object when unset.
    engine::Ref<engine::GameObject> mainListRect;
    engine::Ref<engine::ui::Text> operationLabel;

    void Show();
    void Hide();
    void Toggle();
    bool IsShown() const { return shown_; }
    void SetOperationTextVisible(bool state);

private:
    engine::GameObject* Column();
    bool shown_ = false;
};
