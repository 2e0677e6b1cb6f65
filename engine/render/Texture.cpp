/*
 * Hands out texture ids from an atomic counter, and clears the pixels and raises the version on
 * every resize.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture() : id_(nextTextureId++) {}

void Texture::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(size_t(width_) * size_t(height_), Color32(0, 0, 0, 0));
    Touch();
}

} // namespace engine
