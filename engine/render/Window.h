#pragma once
// The desktop window: an SDL2 window and renderer, its event pump and the clear-and-present frame.

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Window {
public:
    // Null, with one error, when no window can be opened (no display).
    static std::unique_ptr<Window> Open(int width, int height, bool fullscreen = false);
    ~Window();

    // Handles pending window events; false once the window was asked to close.
    bool PumpEvents();
    void BeginFrame();
    void EndFrame();

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
