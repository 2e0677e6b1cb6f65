#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<Window> Window::Open(int width, int height, bool fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("No window could be opened: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow("Zuri", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                                           (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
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
    // A full-screen window takes the desktop's size, and HiDPI renderers have more pixels than asked.
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(window->renderer_, &outputWidth, &outputHeight) == 0 && outputWidth > 0 &&
        outputHeight > 0) {
        window->width_ = outputWidth;
        window->height_ = outputHeight;
    }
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

bool Window::PumpEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        Input::HandleEvent(event, width_, height_);
        input::SdlInputBackend::Dispatch(event);
        if (event.type == SDL_QUIT)
            open = false;
        else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                width_ = event.window.data1;
                height_ = event.window.data2;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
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
