#include "engine/render/SdlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstring>

namespace engine {

std::unique_ptr<SdlBackend> SdlBackend::CreateSurface(int width, int height) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!backend->surface_) {
        Log::Error("No drawing surface could be made: {}", SDL_GetError());
        return nullptr;
    }
    backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
    if (!backend->renderer_) {
        Log::Error("No software renderer could be made: {}", SDL_GetError());
        return nullptr;
    }
    backend->ownsRenderer_ = true;
    backend->vertices_ = new std::vector<SDL_Vertex>();
    return backend;
}

std::unique_ptr<SdlBackend> SdlBackend::CreateForWindow(SDL_Window* window, SDL_Renderer* renderer) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->window_ = window;
    backend->renderer_ = renderer;
    backend->vertices_ = new std::vector<SDL_Vertex>();
    return backend;
}

SdlBackend::~SdlBackend() {
    for (auto& [id, entry] : cache_)
        SDL_DestroyTexture(entry.texture);
    if (ownsRenderer_ && renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    delete vertices_;
}

int SdlBackend::outputWidth() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return surface_ ? surface_->w : 0;
    return w;
}

int SdlBackend::outputHeight() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return surface_ ? surface_->h : 0;
    return h;
}

SDL_Texture* SdlBackend::Upload(const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().empty())
        return nullptr;
    CachedTexture& entry = cache_[texture.id()];
    entry.lastUsed = frame_;
    if (entry.target)
        return entry.texture;
    if (entry.texture && entry.version == texture.version() && entry.width == texture.width() &&
        entry.height == texture.height())
        return entry.texture;
    if (entry.texture && (entry.width != texture.width() || entry.height != texture.height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture.width(), texture.height());
        if (!entry.texture)
            return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = texture.width();
        entry.height = texture.height();
    }
    SDL_SetTextureScaleMode(entry.texture, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                   : SDL_ScaleModeLinear);
    SDL_UpdateTexture(entry.texture, nullptr, texture.pixels().data(), texture.width() * 4);
    entry.version = texture.version();
    return entry.texture;
}

SDL_Texture* SdlBackend::TargetFor(const Texture& texture) {
    CachedTexture& entry = cache_[texture.id()];
    entry.lastUsed = frame_;
    if (entry.texture && entry.target && entry.width == texture.width() && entry.height == texture.height())
        return entry.texture;
    if (entry.texture)
        SDL_DestroyTexture(entry.texture);
    entry = CachedTexture();
    entry.lastUsed = frame_;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                      texture.width(), texture.height());
    if (!entry.texture)
        return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                   : SDL_ScaleModeLinear);
    entry.width = texture.width();
    entry.height = texture.height();
    entry.target = true;
    return entry.texture;
}

void SdlBackend::Evict() {
    // Textures not drawn for a while are dropped, so that freed pictures do not pile up.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlBackend::Submit(const DrawList& list) {
    ++frame_;
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawPass& pass : list.passes()) {
        SDL_Texture* target = nullptr;
        int targetHeight = outputHeight();
        if (pass.target) {
            pass.target->Create();
            target = TargetFor(*pass.target);
            if (!target)
                continue;
            targetHeight = pass.target->height();
        }
        SDL_SetRenderTarget(renderer_, target);
        if (pass.clearColor) {
            Color32 c = pass.color;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_Rect rect{int(pass.pixelRect.x), int(float(targetHeight) - pass.pixelRect.yMax()),
                          int(pass.pixelRect.width), int(pass.pixelRect.height)};
            SDL_RenderFillRect(renderer_, &rect);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        for (uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const DrawBatch& batch = list.batches()[b];
            if (batch.indexCount == 0)
                continue;
            SDL_Texture* texture = batch.texture ? Upload(*batch.texture) : nullptr;
            // Vertices are copied per batch with y flipped: SDL counts rows from the top.
            vertices_->clear();
            indices_.clear();
            uint32_t lowest = UINT32_MAX, highest = 0;
            for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
                lowest = std::min(lowest, indices[i]);
                highest = std::max(highest, indices[i]);
            }
            for (uint32_t v = lowest; v <= highest; ++v) {
                const DrawVertex& in = vertices[v];
                SDL_Vertex out;
                out.position = {in.position.x, float(targetHeight) - in.position.y};
                out.color = {in.color.r, in.color.g, in.color.b, in.color.a};
                out.tex_coord = {in.uv.x, 1.0f - in.uv.y};
                vertices_->push_back(out);
            }
            for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i)
                indices_.push_back(int(indices[i] - lowest));
            SDL_RenderGeometry(renderer_, texture, vertices_->data(), int(vertices_->size()), indices_.data(),
                               int(indices_.size()));
        }
        if (pass.target) {
            std::vector<Color32> pixels(size_t(pass.target->width()) * size_t(pass.target->height()));
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                     pass.target->width() * 4) == 0)
                pass.target->StorePixels(pixels);
        }
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    if (surface_)
        SDL_RenderFlush(renderer_);
    if (capture_ && !surface_) {
        capturedWidth_ = outputWidth();
        capturedHeight_ = outputHeight();
        captured_.resize(size_t(capturedWidth_) * size_t(capturedHeight_));
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, captured_.data(),
                                 capturedWidth_ * 4) != 0)
            captured_.clear();
    }
    Evict();
}

bool SdlBackend::ReadScreen(std::vector<Color32>& out) {
    if (surface_) {
        out.resize(size_t(surface_->w) * size_t(surface_->h));
        SDL_LockSurface(surface_);
        for (int y = 0; y < surface_->h; ++y)
            std::memcpy(out.data() + size_t(y) * size_t(surface_->w),
                        static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch),
                        size_t(surface_->w) * 4);
        SDL_UnlockSurface(surface_);
        return true;
    }
    if (captured_.empty())
        return false;
    out = captured_;
    return true;
}

} // namespace engine
