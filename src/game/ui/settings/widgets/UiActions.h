#pragma once
// The menus' reading of a UI action that went down this frame: through the game's input manager when
// one exists, else straight from player 0 of the input mapping (scenes and tests without one); none
// while the console's window is open.

namespace UiActions {
bool Down(const char* action);
bool Held(const char* action);
} // namespace UiActions
