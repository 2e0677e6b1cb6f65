#pragma once
// The map designer's part of the "Level Design" scene: its controller with the board, the renderer,
// the node parent, the input loop and the test settings, all inactive until a map is opened.

struct LdEditorScene;
struct LdScreens;
class LevelListPanel;
class MdToolControl;

MdToolControl* BuildMapDesigner(LdEditorScene& editor, const LdScreens& screens, LevelListPanel* listPanel);
