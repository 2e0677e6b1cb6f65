/*
 * Keeps the display's mode apart from the resolution and full-screen state the game asked for. The
 * setters record the request first, and Apply then passes it to the window; with no window the
 * record is all that changes. Queries about the display ask SDL while a window is live and
 * otherwise answer from the stored values.
 */
#include "engine/render/Screen.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <SDL.h>

namespace engine {

namespace {

constexpr int kVirtualRefreshRate = 60;

SDL_Window* LiveWindow() {
    Window* window = Engine::Current().window();
    return window ? window->sdlWindow() : nullptr;
}

} // namespace

Screen::Screen() {
    const EngineConfig& config = Engine::Current().config();
    // The configured size stands in for the display until SDL reports a real mode, so it also
    // remains when there is no window or the query fails.
    display_ = {config.windowWidth, config.windowHeight, kVirtualRefreshRate};
    fullScreen_ = config.fullscreen;
    resolution_ = display_;
    if (SDL_Window* window = LiveWindow()) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0) {
            display_ = {mode.w, mode.h, mode.refresh_rate};
            resolution_.refreshRate = mode.refresh_rate;
        }
        SDL_GetWindowSize(window, &resolution_.width, &resolution_.height);
    }
}

Resolution Screen::currentResolution() {
    Screen& self = Get();
    // Asked anew on each call, since the window may have moved to another display; if SDL fails,
    // the last known mode is returned.
    if (SDL_Window* window = LiveWindow()) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0)
            self.display_ = {mode.w, mode.h, mode.refresh_rate};
    }
    return self.display_;
}

std::vector<Resolution> Screen::resolutions() {
    Screen& self = Get();
    if (SDL_Window* window = LiveWindow()) {
        std::vector<Resolution> modes;
        int display = SDL_GetWindowDisplayIndex(window);
        int count = SDL_GetNumDisplayModes(display);
        // SDL reports a failed count as a negative number, so the loop is skipped and the list
        // comes back empty; a single mode that cannot be read is left out.
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) == 0)
                modes.push_back({mode.w, mode.h, mode.refresh_rate});
        }
        return modes;
    }
    // Setting an empty virtual list therefore brings back the single default mode.
    if (self.virtualModes_.empty())
        return {self.display_};
    return self.virtualModes_;
}

void Screen::SetVirtualResolutions(std::vector<Resolution> modes) {
    Get().virtualModes_ = std::move(modes);
}

Resolution Screen::resolution() {
    return Get().resolution_;
}

bool Screen::fullScreen() {
    return Get().fullScreen_;
}

bool Screen::modeGiven() {
    return Get().modeGiven_;
}

void Screen::SetModeGiven(bool given) {
    Get().modeGiven_ = given;
}

ScreenOrientation Screen::orientation() {
    return Get().orientation_;
}

void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    // Checked before anything is stored, so a refused call leaves the previous mode in force.
    if (width < 1 || height < 1) {
        Log::Error("Screen resolution {}x{} refused", width, height);
        return;
    }
    Screen& self = Get();
    self.resolution_ = {width, height, refreshRate};
    self.fullScreen_ = fullScreen;
    self.Apply();
}

void Screen::SetFullScreen(bool fullScreen) {
    Screen& self = Get();
    self.fullScreen_ = fullScreen;
    // Reuses the recorded size and rate: after SetResolution(1280, 720, false, 60), switching to
    // full screen asks the window for 1280x720 at 60.
    self.Apply();
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    Get().orientation_ = orientation;
    if (Application::isPhone() && LiveWindow())
        SDL_SetHint(SDL_HINT_ORIENTATIONS,
                    orientation == ScreenOrientation::Portrait ? "Portrait" : "LandscapeLeft");
}

void Screen::Apply() {
    Window* window = Engine::Current().window();
    if (!window)
        return;
    // A refusal is only logged: the recorded state stays as requested, so `fullScreen()` reports
    // the request and not what the window did.
    if (fullScreen_) {
        if (!window->EnterFullScreen(resolution_.width, resolution_.height, resolution_.refreshRate))
            Log::Warning("Full screen refused: {}", SDL_GetError());
    } else if (!window->LeaveFullScreen(resolution_.width, resolution_.height)) {
        Log::Warning("Leaving full screen refused: {}", SDL_GetError());
    }
}

} // namespace engine
