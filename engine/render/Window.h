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
    // Whether a window can be shown here: a video driver that reaches a display starts. SDL's
    // offscreen and dummy drivers show nothing, so they count only when SDL_VIDEODRIVER names them.
    static bool DisplayAvailable();
    ~Window();

    // Handles pending window events; false once the window was asked to close.
    bool PumpEvents();
    void BeginFrame();
    void EndFrame();

    // Every size change ends here (full screen, resize, HiDPI, another display): the size the window
    // really draws at, read once per frame and after each mode change. The cameras, the canvas
    // scalers and the screen size read the same drawable size, so they all follow on the next frame.
    void SyncSize();
    // Full screen in the display mode closest to that size, or over the desktop when no size is
    // given or no mode is near; false when SDL refuses.
    bool EnterFullScreen(int width = 0, int height = 0, int refreshRate = 0);
    // A window of that size again; false when SDL refuses.
    bool LeaveFullScreen(int width, int height);

    // In drawable pixels (HiDPI included).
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
