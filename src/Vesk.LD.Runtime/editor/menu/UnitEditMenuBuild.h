#pragma once
// The unit edit menu's part of the "Level Design" scene: the menu (hidden) over the editing screen's
// canvas with its entry templates, handed to the screen manager, and its entries' rectangle added to
// the rectangles over which presses are not the grid's.

namespace engine {
class GameObject;
}
class LdToolUpdateLoop;
class LdUiManager;
class UnitEditMenu;
struct LdEditorScene;
struct LdScreens;

UnitEditMenu* BuildUnitEditMenu(engine::GameObject* canvas, LdUiManager* manager, LdToolUpdateLoop* loop);
void BuildUnitEditMenu(LdEditorScene& editor, const LdScreens& screens);
