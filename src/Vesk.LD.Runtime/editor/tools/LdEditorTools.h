#pragma once
// The grid tools' part of the "Level Design" scene: presses over the editor's bars are the bars',
// not the grid's.

struct LdEditorScene;
struct LdScreens;

void BuildLdTools(LdEditorScene& editor, const LdScreens& screens);
