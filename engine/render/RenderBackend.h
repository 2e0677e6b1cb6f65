#pragma once
// Where a frame's draw list goes: a window, a software surface, or nowhere (tests inspect the list).

#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class DrawList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* kind() const = 0;
    // The output size in pixels (HiDPI included).
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // Rasterises the frame; render-texture passes store their pixels in their targets.
    virtual void Submit(const DrawList& list) = 0;
    // The last submitted frame as RGBA rows top to bottom; false when the back-end keeps no pixels.
    virtual bool ReadScreen(std::vector<Color32>& out) = 0;
    // Asks the back-end to keep each frame's pixels for ReadScreen (windows lose them at present).
    virtual void SetCapture(bool) {}
};

// Rasterises nothing: the draw list is the output.
class NullBackend final : public RenderBackend {
public:
    NullBackend(int width, int height) : width_(width), height_(height) {}
    const char* kind() const override { return "null"; }
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void Submit(const DrawList&) override {}
    bool ReadScreen(std::vector<Color32>&) override { return false; }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    int width_;
    int height_;
};

} // namespace engine
