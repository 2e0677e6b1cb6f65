#pragma once
// The game's side of the console: commands that change what the player sees hide the console first,
// so that the game shows again. The window itself keeps and gives back the UI selection.

class DebugConsoleHelper {
public:
    DebugConsoleHelper() = delete;

    static void HideConsole();
};
