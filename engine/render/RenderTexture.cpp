/*
 * Pixel storage of a camera's target: Create sizes it as requested, Release drops it, and
 * StorePixels creates it again when needed before copying.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth)
    : requestedWidth_(width > 0 ? width : 1), requestedHeight_(height > 0 ? height : 1), depth_(depth) {
    Create();
}

void RenderTexture::Create() {
    if (created_)
        return;
    Resize(requestedWidth_, requestedHeight_);
    created_ = true;
}

void RenderTexture::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    created_ = false;
    Touch();
}

void RenderTexture::StorePixels(const std::vector<Color32>& pixels) {
    Create();
    // A buffer of any other length is not copied, and the present pixels stay.
    if (pixels.size() == pixels_.size())
        pixels_ = pixels;
    Touch();
}

} // namespace engine
