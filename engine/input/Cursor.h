#pragma once
// The mouse cursor's visibility: shown or hidden on the window when one is open, and only recorded
// when headless, so that a headless run reads back what a windowed one would show.

namespace engine {

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool value);
    // How many times the visibility was set, changed or not (tests read the calls of one frame).
    static int setCount();
};

} // namespace engine
