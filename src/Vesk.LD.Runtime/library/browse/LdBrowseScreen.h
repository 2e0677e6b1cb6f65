#pragma once
// Builds the browse screen of "Level Design": the level list with its filter bar, grid and buttons,
// the folder column over a dimmed backdrop, the cartridge shelf, the menus' entries, and the
// library's cart player and level merger. Layout and colours are the editor's own.

namespace engine {
class GameObject;
}
struct LdEditorScene;
struct LdScreens;
class LevelListPanel;

namespace LdBrowseScreen {

// Completes the screens' folder column and shelf and adds the cart player and the merger; after the
// screens and the overlays are built.
void Build(LdEditorScene& editor, LdScreens& screens, LevelListPanel* list);

} // namespace LdBrowseScreen
