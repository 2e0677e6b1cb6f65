#pragma once
// The display and the game's screen mode: the display's current mode, the window's resolution and
// full-screen state, and the phone orientation. With a window it drives SDL; headless it keeps a
// virtual display of the configured window size, so that every call can be read back.

#include "engine/core/Engine.h"

#include <vector>

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

enum class ScreenOrientation { Portrait, LandscapeLeft };

class Screen final : public EngineModule {
public:
    Screen();

    // The display's current mode (headless: the virtual display).
    static Resolution currentResolution();
    // The resolution last asked for (at start the window's size and the display's refresh rate).
    static Resolution resolution();
    static bool fullScreen();
    static ScreenOrientation orientation();
    // The modes the display supports, in the platform's order (headless: the virtual display's
    // list, its own size unless a test set another).
    static std::vector<Resolution> resolutions();
    static void SetVirtualResolutions(std::vector<Resolution> modes);

    // Sizes below 1 are refused with one error.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate);
    static void SetFullScreen(bool fullScreen);
    // Phones only; a desktop run records it and changes nothing else.
    static void SetOrientation(ScreenOrientation orientation);
    // The run was started with a window size or mode of its own (the command line's): the game's
    // stored screen settings leave the screen as it opened.
    static bool modeGiven();
    static void SetModeGiven(bool given);

private:
    static Screen& Get() { return Engine::Current().GetModule<Screen>(); }
    void Apply();

    Resolution display_;
    std::vector<Resolution> virtualModes_;
    Resolution resolution_;
    bool fullScreen_ = false;
    bool modeGiven_ = false;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

} // namespace engine
