/*
 * Passes the request to hide the console on to the engine's log window.
 */
#include "devtools/DebugConsoleHelper.h"

#include "engine/services/LogConsole.h"

void DebugConsoleHelper::HideConsole() {
    engine::LogConsole::HideWindow();
}
