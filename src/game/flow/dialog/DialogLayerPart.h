#pragma once
// The dialog layer of every level scene: the dialog manager, the display and its box at the bottom
// of the screen (speaker icon, the typed label within its margins, the continue prompt).

#include "engine/core/GameObject.h"

class DialogsGui;

namespace DialogLayerPart {

inline constexpr const char* kPartName = "Dialogs";
// Above the play layers, below the pause menu.
inline constexpr int kOrder = 40;

// The layer on a canvas; answers its display.
DialogsGui* Build(engine::GameObject* canvas);
void Register();

} // namespace DialogLayerPart
