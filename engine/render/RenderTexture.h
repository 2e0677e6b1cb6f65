#pragma once
// A picture that a camera draws into instead of the screen; its pixels hold the last frame drawn.

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);

    int depth() const { return depth_; }
    bool created() const { return created_; }
    // Frees the pixels; the next frame drawn into it makes them again.
    void Release();

    // The back-end's copy of what was drawn.
    void StorePixels(const std::vector<Color32>& pixels);
    void Create();
    int requestedWidth() const { return requestedWidth_; }
    int requestedHeight() const { return requestedHeight_; }

private:
    int requestedWidth_;
    int requestedHeight_;
    int depth_;
    bool created_ = false;
};

} // namespace engine
