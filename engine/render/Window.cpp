#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

namespace engine {

namespace {

// A driver that draws where nobody sees it, chosen by SDL only when every real one failed.
bool InvisibleDriverChosenBySdl() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0))
        return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || SDL_strcasecmp(asked, driver) != 0;
}

// The probe's hold on the video subsystem, which the next window takes over. Letting go and
// starting again would disconnect from the display, and an X server resets when its last client
// leaves, refusing the reconnection that follows at once.
bool gProbeHoldsVideo = false;

} // namespace

bool Window::DisplayAvailable() {
    if (gProbeHoldsVideo)
        return true;
    // Without either variable no driver can reach a display, and trying prints the libraries' noise.
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    if (InvisibleDriverChosenBySdl()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    gProbeHoldsVideo = true;
    return true;
}

std::unique_ptr<Window> Window::Open(int width, int height, bool fullscreen) {
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (gProbeHoldsVideo) {
        gProbeHoldsVideo = false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        Log::Error("No window could be opened: {}", SDL_GetError());
        return nullptr;
    }
    if (InvisibleDriverChosenBySdl()) {
        Log::Error("No window could be opened: no display");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    // A window made at one size and then stretched to full screen keeps a back buffer of the first
    // size on some drivers (Mesa's under X without a window manager): made at the desktop's size, it
    // has the right one from the start.
    SDL_DisplayMode desktop;
    const bool desktopKnown = SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
    const int madeWidth = fullscreen && desktopKnown ? desktop.w : width;
    const int madeHeight = fullscreen && desktopKnown ? desktop.h : height;
    window->window_ = SDL_CreateWindow(
        "Zuri", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, madeWidth, madeHeight,
        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window->window_) {
        Log::Error("No window could be opened: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    window->renderer_ =
        SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!window->renderer_)
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window->renderer_) {
        Log::Error("No renderer could be made: {}", SDL_GetError());
        return nullptr;
    }
    window->width_ = width;
    window->height_ = height;
    window->SyncSize();
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::Info("Window opened: {}x{} ({})", window->width_, window->height_, driver ? driver : "unknown");
    return window;
}

Window::~Window() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (window_ || renderer_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SyncSize() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    width_ = w;
    height_ = h;
}

bool Window::EnterFullScreen(int width, int height, int refreshRate) {
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0)
        display = 0;
    SDL_DisplayMode size{SDL_PIXELFORMAT_UNKNOWN, width_, height_, 0, nullptr};
    bool exclusive = false;
    if (width > 0 && height > 0) {
        SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, width, height, refreshRate, nullptr};
        exclusive = SDL_GetClosestDisplayMode(display, &wanted, &size) != nullptr;
    }
    if (!exclusive)
        SDL_GetDesktopDisplayMode(display, &size);
    // Sized first, for the same reason as in Open: the back buffer follows a resize, not the switch.
    SDL_SetWindowSize(window_, size.w, size.h);
    if (exclusive)
        SDL_SetWindowDisplayMode(window_, &size);
    const bool entered = SDL_SetWindowFullscreen(window_, exclusive ? SDL_WINDOW_FULLSCREEN
                                                                    : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    SyncSize();
    return entered;
}

bool Window::LeaveFullScreen(int width, int height) {
    const bool left = SDL_SetWindowFullscreen(window_, 0) == 0;
    SDL_SetWindowSize(window_, width, height);
    SyncSize();
    return left;
}

bool Window::PumpEvents() {
    SDL_Event event;
    bool open = true;
    // Before the events, so that touches are placed on the size the window has now.
    SyncSize();
    while (SDL_PollEvent(&event)) {
        Input::HandleEvent(event, width_, height_);
        input::SdlInputBackend::Dispatch(event);
        if (event.type == SDL_QUIT)
            open = false;
        else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SyncSize();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Application::SendFocus(true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Application::SendFocus(false);
            else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && Application::isPhone())
                Application::SendPause(true);
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED && Application::isPhone())
                Application::SendPause(false);
        }
    }
    return open;
}

void Window::BeginFrame() {
    SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
    SDL_RenderClear(renderer_);
}

void Window::EndFrame() {
    SDL_RenderPresent(renderer_);
}

} // namespace engine
