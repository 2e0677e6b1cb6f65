#pragma once
// The browse screen's main panel: the levels of the opened folder. So far it holds the buttons to
// create a level and to go back to the title, and otherwise only comes and goes with its object;
// the grid of level cells, the tag filter, the sorting and the cell menu are still to be built here,
// and its refresh is the place they fill in.

#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class LevelListPanel : public engine::Behaviour {
public:
    // Rebuilds the list from the opened folder; with keepScrolling the scroll position stays.
    engine::Task<> UpdatePanelAsync(bool keepScrolling);
    void HideLevelCellMenu();
    // After a save the list starts again at its top instead of at the cell last entered.
    void ClearRecoverCellSelection();

    // "New level": a new level opened behind the curtain; nothing while a transition runs.
    void CreateNewLevel();
    // "Back to title".
    void GotoMainMenu();
};

// The panel over the editor canvas's browse area with its two buttons "New level" and "Back to
// title"; hidden until the library's start-up announces the levels.
LevelListPanel* BuildLevelListPanel(engine::GameObject* canvas);
