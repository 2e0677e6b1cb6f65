#pragma once
// Builds the editing screen's widgets on a canvas of their own: the screen manager, the side bar
// (leave, quick actions, save with the unsaved flag, undo, redo, eraser, group select, the theme
// switch and the rooms' safe-rectangle switch), the tool bar (tab strip, Quick and fixed
// palettes, a row per catalogue group, play button, expand buttons, dimming mask), the modifier
// label, the play-test's level-name label and the browse screen's panels. Layout and colours are
// the editor's own; unit icons are the type's name on a square of its colour.

#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

class CameraBoundsSwitchButton;
class LdEditCommandManager;
class LdFixUnitToolView;
class LdRecentUnitToolView;
class LdToolBarUi;
class LdToolModifierLabel;
class LdToolSideBarUi;
class LdToolTabUi;
class LdUiManager;
class LdUndoUiManager;
class LevelCartridgePanel;
class LevelFolderPanel;
class LevelListPanel;
class MdToolBarUi;
class ThemeSwitchButton;

struct LdEditorScene;

struct LdScreensOptions {
    // The browse screen's level list, built by whoever builds the browse screen; may be none.
    LevelListPanel* listPanel = nullptr;
    // The number of rows of the full bar; at least the catalogue's group count is needed.
    int toolRows = 4;
};

struct LdScreens {
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<LdUiManager> uiManager;
    engine::Ref<LdToolSideBarUi> sideBar;
    engine::Ref<LdToolBarUi> toolBar;
    engine::Ref<LdToolTabUi> tabs;
    engine::Ref<LdRecentUnitToolView> quickPalette;
    engine::Ref<LdFixUnitToolView> fixedPalette;
    engine::Ref<LdUndoUiManager> undoDisplay;
    engine::Ref<LdToolModifierLabel> modifierLabel;
    engine::Ref<ThemeSwitchButton> themeSwitch;
    // The rooms' safe-rectangle display switch.
    engine::Ref<CameraBoundsSwitchButton> camBoundsSwitch;
    engine::Ref<LevelCartridgePanel> cartPanel;
    engine::Ref<LevelFolderPanel> folderPanel;
    engine::Ref<MdToolBarUi> mdToolBar;

    // A control of the screens by its object's name ("Side Bar/Save", "Tool Bar/Play"), for scripts
    // and tests; null when there is none.
    engine::ui::RectTransform* Find(const std::string& path) const;
};

// Under the editor's canvas (a canvas of its own when the scene has none); the session's
// `uiManager` becomes the new screen manager.
LdScreens BuildLdScreens(LdEditorScene& editor, const LdScreensOptions& options = {});

// A button of the editor's look: a rounded bar of the colour with a centred label, calling back on
// click. Exposed so that the pieces built elsewhere look the same.
engine::GameObject* BuildLdButton(engine::GameObject* parent, const std::string& name,
                                  const std::string& label, std::function<void()> onClick);
