#pragma once
// The in-game log console's presence and its shown and hidden notifications; the developer tools
// attach the window and raise them.

#include <functional>

namespace engine {

class LogConsole {
public:
    LogConsole() = delete;

    static bool Exists();
    // The developer tools say whether a console window exists.
    static void SetExists(bool exists);
    // Whether the console's window is shown now: set by the shown and hidden notifications.
    static bool IsWindowShown();

    static int AddWindowShown(std::function<void()> handler);
    static int AddWindowHidden(std::function<void()> handler);
    static void RemoveWindowShown(int id);
    static void RemoveWindowHidden(int id);
    static void NotifyShown();
    static void NotifyHidden();
};

} // namespace engine
