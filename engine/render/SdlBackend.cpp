#include "engine/render/SdlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace engine {

namespace {

// A textured batch that is one axis-aligned rectangle with the picture laid straight (or mirrored)
// on it, in the renderer's terms.
struct AlignedRect {
    SDL_Rect source;
    SDL_Rect dest;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Color32 color;
};

bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// Two triangles over six indices that tile one axis-aligned rectangle of at least a pixel, in the
// draw list's terms: corner number is bit 0 right, bit 1 top, each corner one vertex.
struct RectCorners {
    uint32_t corner[4];
    float minX, maxX, minY, maxY;
};

bool FindRectCorners(const uint32_t* index, std::span<const DrawVertex> vertices, RectCorners& out) {
    const float edge = 1e-3f;
    // Most triangles of a batch are not half a rectangle, and show it at once: half a rectangle has
    // two corners in one column and two in one row.
    const Vector2 a = vertices[index[0]].position, b = vertices[index[1]].position,
                  c = vertices[index[2]].position;
    if (!Near(a.x, b.x, edge) && !Near(b.x, c.x, edge) && !Near(a.x, c.x, edge))
        return false;
    // Nor is a triangle with two corners in one place, which the corner count below would find only
    // after a walk over all six (shapes tessellated with square corners are full of them).
    if ((a.x == b.x && a.y == b.y) || (b.x == c.x && b.y == c.y) || (a.x == c.x && a.y == c.y))
        return false;
    if (!Near(a.y, b.y, edge) && !Near(b.y, c.y, edge) && !Near(a.y, c.y, edge))
        return false;
    float minX = vertices[index[0]].position.x, maxX = minX;
    float minY = vertices[index[0]].position.y, maxY = minY;
    for (int i = 1; i < 6; ++i) {
        const Vector2 p = vertices[index[i]].position;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (maxX - minX < 1 || maxY - minY < 1)
        return false;
    uint32_t* corner = out.corner;
    std::fill(corner, corner + 4, UINT32_MAX);
    for (int i = 0; i < 6; ++i) {
        const Vector2 p = vertices[index[i]].position;
        const bool right = Near(p.x, maxX, edge), top = Near(p.y, maxY, edge);
        if (!right && !Near(p.x, minX, edge))
            return false;
        if (!top && !Near(p.y, minY, edge))
            return false;
        uint32_t& slot = corner[(right ? 1 : 0) | (top ? 2 : 0)];
        if (slot != UINT32_MAX && slot != index[i])
            return false;
        slot = index[i];
    }
    for (int c = 0; c < 4; ++c)
        if (corner[c] == UINT32_MAX)
            return false;
    // Two triangles tile the rectangle only when they share a diagonal.
    auto cornerOf = [&](uint32_t vertex) { return int(std::find(corner, corner + 4, vertex) - corner); };
    int shared = 0, sharedCorners = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (index[a] == index[b]) {
                ++shared;
                sharedCorners ^= cornerOf(index[a]);
            }
    if (shared != 2 || sharedCorners != 3)
        return false;
    out.minX = minX, out.maxX = maxX, out.minY = minY, out.maxY = maxY;
    return true;
}

// The software renderer's triangle filler samples up to a pixel off at the edges of an enlarged
// picture and can drop translucent pixels in one of the two triangles; a rectangle copy samples
// each pixel's centre. Only exact rectangles qualify, so nothing else changes shape.
bool FindAlignedRect(const DrawList& list, const DrawBatch& batch, int textureWidth, int textureHeight,
                     int targetHeight, AlignedRect& out) {
    if (batch.indexCount != 6)
        return false;
    const auto& vertices = list.vertices();
    RectCorners rect;
    if (!FindRectCorners(list.indices().data() + batch.firstIndex, vertices, rect))
        return false;
    const uint32_t* corner = rect.corner;
    const float minX = rect.minX, maxX = rect.maxX, minY = rect.minY, maxY = rect.maxY;
    const DrawVertex& bottomLeft = vertices[corner[0]];
    const DrawVertex& bottomRight = vertices[corner[1]];
    const DrawVertex& topLeft = vertices[corner[2]];
    const DrawVertex& topRight = vertices[corner[3]];
    for (const DrawVertex* v : {&bottomRight, &topLeft, &topRight})
        if (std::memcmp(&v->color, &bottomLeft.color, sizeof(Color32)) != 0)
            return false;
    const float uvTolerance = 1e-5f;
    if (!Near(bottomLeft.uv.x, topLeft.uv.x, uvTolerance) ||
        !Near(bottomRight.uv.x, topRight.uv.x, uvTolerance) ||
        !Near(bottomLeft.uv.y, bottomRight.uv.y, uvTolerance) ||
        !Near(topLeft.uv.y, topRight.uv.y, uvTolerance))
        return false;
    // Texture coordinates in pixels, rows from the top; they must fall on pixel edges inside the picture.
    const float left = bottomLeft.uv.x * float(textureWidth), right = bottomRight.uv.x * float(textureWidth);
    const float bottom = (1.0f - bottomLeft.uv.y) * float(textureHeight);
    const float top = (1.0f - topLeft.uv.y) * float(textureHeight);
    int pixelEdge[4];
    const float edges[4] = {left, right, bottom, top};
    for (int i = 0; i < 4; ++i) {
        pixelEdge[i] = int(std::nearbyint(edges[i]));
        if (!Near(edges[i], float(pixelEdge[i]), 1e-2f))
            return false;
    }
    const int u0 = std::min(pixelEdge[0], pixelEdge[1]), u1 = std::max(pixelEdge[0], pixelEdge[1]);
    const int v0 = std::min(pixelEdge[2], pixelEdge[3]), v1 = std::max(pixelEdge[2], pixelEdge[3]);
    if (u0 < 0 || v0 < 0 || u1 > textureWidth || v1 > textureHeight || u0 == u1 || v0 == v1)
        return false;
    out.source = {u0, v0, u1 - u0, v1 - v0};
    const int x0 = int(std::nearbyint(minX)), x1 = int(std::nearbyint(maxX));
    const int y0 = int(std::nearbyint(float(targetHeight) - maxY)),
              y1 = int(std::nearbyint(float(targetHeight) - minY));
    out.dest = {x0, y0, x1 - x0, y1 - y0};
    int flip = SDL_FLIP_NONE;
    if (pixelEdge[0] > pixelEdge[1])
        flip |= SDL_FLIP_HORIZONTAL;
    if (pixelEdge[3] > pixelEdge[2])
        flip |= SDL_FLIP_VERTICAL;
    out.flip = SDL_RendererFlip(flip);
    out.color = bottomLeft.color;
    return out.dest.w > 0 && out.dest.h > 0;
}

// The software triangle filler blends pixel by pixel at a cost that dominates a frame with a
// full-screen translucent overlay; a rectangle fill blends the same pixels far faster, and fills of
// one rectangle in a row go down in one pass (FillStack). Only single-colour rectangles on whole
// pixels qualify: both cover the pixels whose centres lie inside.
bool FindSolidRect(const uint32_t* index, std::span<const DrawVertex> vertices, int targetHeight,
                   SDL_Rect& dest, Color32& color) {
    RectCorners rect;
    if (!FindRectCorners(index, vertices, rect))
        return false;
    color = vertices[rect.corner[0]].color;
    for (int c = 1; c < 4; ++c)
        if (std::memcmp(&vertices[rect.corner[c]].color, &color, sizeof(Color32)) != 0)
            return false;
    const float edges[4] = {rect.minX, rect.maxX, float(targetHeight) - rect.maxY,
                            float(targetHeight) - rect.minY};
    int pixelEdge[4];
    for (int i = 0; i < 4; ++i) {
        pixelEdge[i] = int(std::nearbyint(edges[i]));
        if (!Near(edges[i], float(pixelEdge[i]), 1e-3f))
            return false;
    }
    dest = {pixelEdge[0], pixelEdge[2], pixelEdge[1] - pixelEdge[0], pixelEdge[3] - pixelEdge[2]};
    return dest.w > 0 && dest.h > 0;
}

// ARGB8888 words (blue in the lowest byte) to colours.
void ArgbToRgba(const uint32_t* in, Color32* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = in[i];
        out[i] = Color32(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
    }
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::CreateSurface(int width, int height) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    // SDL blends rectangle fills quickly only into this layout; other layouts go pixel by pixel
    // through a generic path slower than the triangle filler.
    backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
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
    // The software renderer answers with the size of the current render target, so the surface's
    // own size is the only reliable one there.
    if (surface_)
        return surface_->w;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return 0;
    return w;
}

int SdlBackend::outputHeight() const {
    if (surface_)
        return surface_->h;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return 0;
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
    // On the software surface a picture in the surface's own layout takes blended fills on SDL's fast
    // path and is copied onto the screen without conversion.
    entry.texture = SDL_CreateTexture(renderer_, surface_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_TARGET, texture.width(), texture.height());
    if (!entry.texture)
        return nullptr;
    // A camera's picture is opaque where it is shown: its alpha is only what blending left behind.
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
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

void SdlBackend::Fill(SDL_Texture* target, const SDL_Rect& rect, Color32 color) {
    if (!fills_.empty() && (target != fillTarget_ || rect.x != fillX_ || rect.y != fillY_ ||
                            rect.w != fillW_ || rect.h != fillH_))
        FlushFills();
    fillTarget_ = target;
    fillX_ = rect.x, fillY_ = rect.y, fillW_ = rect.w, fillH_ = rect.h;
    fills_.Push(color);
}

void SdlBackend::FlushFills() {
    if (fills_.empty())
        return;
    if (fillTarget_) {
        FlushTargetFills();
        return;
    }
    // What the renderer holds queued lies under the fills.
    SDL_RenderFlush(renderer_);
    // Clipped to the surface, as SDL clips a fill.
    const int x0 = std::max(fillX_, 0), y0 = std::max(fillY_, 0);
    const int x1 = std::min(fillX_ + fillW_, surface_->w), y1 = std::min(fillY_ + fillH_, surface_->h);
    if (x1 > x0 && y1 > y0) {
        const bool lock = SDL_MUSTLOCK(surface_);
        if (!lock || SDL_LockSurface(surface_) == 0) {
            auto* first = static_cast<unsigned char*>(surface_->pixels) +
                          size_t(y0) * size_t(surface_->pitch) + size_t(x0) * 4;
            fills_.Apply(first, x1 - x0, y1 - y0, surface_->pitch);
            if (lock)
                SDL_UnlockSurface(surface_);
        }
    }
    fills_.Clear();
}

void SdlBackend::FlushTargetFills() {
    // A camera's picture lies behind the renderer: its pixels come out (reading flushes what is
    // queued), take the stack and go back, two copies instead of a blended fill per overlay.
    int width = 0, height = 0;
    SDL_QueryTexture(fillTarget_, nullptr, nullptr, &width, &height);
    const int x0 = std::max(fillX_, 0), y0 = std::max(fillY_, 0);
    const int x1 = std::min(fillX_ + fillW_, width), y1 = std::min(fillY_ + fillH_, height);
    if (x1 > x0 && y1 > y0) {
        const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
        targetPixels_.resize(size_t(rect.w) * size_t(rect.h));
        if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, targetPixels_.data(),
                                 rect.w * 4) == 0) {
            fills_.Apply(targetPixels_.data(), rect.w, rect.h, rect.w * 4);
            SDL_UpdateTexture(fillTarget_, &rect, targetPixels_.data(), rect.w * 4);
        }
    }
    fills_.Clear();
}

void SdlBackend::DrawGeometry(const DrawList& list, SDL_Texture* texture, uint32_t firstIndex,
                              uint32_t indexCount, int targetWidth, int targetHeight) {
    if (indexCount == 0)
        return;
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    // Blended, a triangle whose corners are all fully transparent leaves every pixel as it was, yet
    // the triangle filler still visits each one: a faded-out full-screen image costs as much as a
    // shown one. Such triangles are left out. Copied unblended they would still write, so they stay.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (texture)
        SDL_GetTextureBlendMode(texture, &mode);
    // A triangle with two corners in one place covers no pixel in any mode (the tessellated corners of
    // a square-cornered shape are many), yet each still costs the filler its set-up.
    const bool skipClear = mode == SDL_BLENDMODE_BLEND;
    const auto shows = [&](uint32_t i) {
        const DrawVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                         &c = vertices[indices[i + 2]];
        // Exactly one place: corners a hair apart may still round to a sliver that covers pixels.
        const auto same = [](Vector2 p, Vector2 q) { return p.x == q.x && p.y == q.y; };
        if (same(a.position, b.position) || same(b.position, c.position) || same(a.position, c.position))
            return false;
        // Wholly outside the picture (with a pixel to spare for the filler's rounding) it draws nothing,
        // and leaves the fills before and after it free to go down as one stack.
        const float margin = 1;
        if ((a.position.x < -margin && b.position.x < -margin && c.position.x < -margin) ||
            (a.position.y < -margin && b.position.y < -margin && c.position.y < -margin) ||
            (a.position.x > float(targetWidth) + margin && b.position.x > float(targetWidth) + margin &&
             c.position.x > float(targetWidth) + margin) ||
            (a.position.y > float(targetHeight) + margin && b.position.y > float(targetHeight) + margin &&
             c.position.y > float(targetHeight) + margin))
            return false;
        return !skipClear || a.color.a != 0 || b.color.a != 0 || c.color.a != 0;
    };
    uint32_t lowest = UINT32_MAX, highest = 0;
    for (uint32_t i = firstIndex; i + 3 <= firstIndex + indexCount; i += 3) {
        if (!shows(i))
            continue;
        for (uint32_t k = i; k < i + 3; ++k) {
            lowest = std::min(lowest, indices[k]);
            highest = std::max(highest, indices[k]);
        }
    }
    if (lowest > highest)
        return;
    FlushFills();
    // Vertices are copied per run with y flipped: SDL counts rows from the top.
    vertices_->clear();
    indices_.clear();
    for (uint32_t v = lowest; v <= highest; ++v) {
        const DrawVertex& in = vertices[v];
        SDL_Vertex out;
        out.position = {in.position.x, float(targetHeight) - in.position.y};
        out.color = {in.color.r, in.color.g, in.color.b, in.color.a};
        out.tex_coord = {in.uv.x, 1.0f - in.uv.y};
        vertices_->push_back(out);
    }
    for (uint32_t i = firstIndex; i + 3 <= firstIndex + indexCount; i += 3)
        if (shows(i))
            for (uint32_t k = i; k < i + 3; ++k)
                indices_.push_back(int(indices[k] - lowest));
    SDL_RenderGeometry(renderer_, texture, vertices_->data(), int(vertices_->size()), indices_.data(),
                       int(indices_.size()));
}

void SdlBackend::Submit(const DrawList& list) {
    ++frame_;
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Read while the screen is still the target: once a texture is, some renderers report its size.
    const int screenWidth = outputWidth(), screenHeight = outputHeight();
    for (const DrawPass& pass : list.passes()) {
        SDL_Texture* target = nullptr;
        int targetWidth = screenWidth, targetHeight = screenHeight;
        if (pass.target) {
            pass.target->Create();
            target = TargetFor(*pass.target);
            if (!target)
                continue;
            targetWidth = pass.target->width();
            targetHeight = pass.target->height();
        }
        // Fills waiting for the screen can take the next pass's fills onto the same stack, unless the
        // pass draws elsewhere or clears what they would cover.
        if (target || pass.clearColor)
            FlushFills();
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
            AlignedRect rect;
            if (texture && batch.texture->filterMode == FilterMode::Point &&
                FindAlignedRect(list, batch, batch.texture->width(), batch.texture->height(), targetHeight,
                                rect)) {
                FlushFills();
                SDL_SetTextureColorMod(texture, rect.color.r, rect.color.g, rect.color.b);
                SDL_SetTextureAlphaMod(texture, rect.color.a);
                if (rect.flip == SDL_FLIP_NONE)
                    SDL_RenderCopy(renderer_, texture, &rect.source, &rect.dest);
                else
                    SDL_RenderCopyEx(renderer_, texture, &rect.source, &rect.dest, 0, nullptr, rect.flip);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                continue;
            }
            const uint32_t end = batch.firstIndex + batch.indexCount;
            uint32_t runStart = batch.firstIndex;
            // Solid rectangles become fills where the layout takes them fast: the surface's, and on the
            // software surface the pictures cameras draw into. The surface's fills stack (see Fill).
            if (!batch.texture && surface_) {
                for (uint32_t i = batch.firstIndex; i + 6 <= end;) {
                    SDL_Rect fill;
                    Color32 color;
                    if (!FindSolidRect(indices.data() + i, vertices, targetHeight, fill, color)) {
                        i += 3;
                        continue;
                    }
                    DrawGeometry(list, nullptr, runStart, i - runStart, targetWidth, targetHeight);
                    // In a camera's picture only overlays of the whole picture stack: the stack's pixels
                    // go through two copies, which a small shape does not repay.
                    if (!target || (fill.x <= 0 && fill.y <= 0 && fill.x + fill.w >= targetWidth &&
                                    fill.y + fill.h >= targetHeight)) {
                        Fill(target, fill, color);
                    } else {
                        FlushFills();
                        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
                        SDL_RenderFillRect(renderer_, &fill);
                    }
                    i += 6;
                    runStart = i;
                }
            }
            DrawGeometry(list, texture, runStart, end - runStart, targetWidth, targetHeight);
        }
        if (pass.target) {
            FlushFills();
            const int width = pass.target->width();
            readBack_.resize(size_t(width) * size_t(pass.target->height()));
            if (surface_) {
                // Read in the picture's own layout (a plain copy) and reordered here: SDL's general
                // conversion costs several times as much.
                targetPixels_.resize(readBack_.size());
                if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, targetPixels_.data(),
                                         width * 4) == 0) {
                    ArgbToRgba(targetPixels_.data(), readBack_.data(), readBack_.size());
                    pass.target->StorePixels(readBack_);
                }
            } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, readBack_.data(),
                                            width * 4) == 0) {
                pass.target->StorePixels(readBack_);
            }
        }
    }
    FlushFills();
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
        SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                          surface_->pitch, SDL_PIXELFORMAT_RGBA32, out.data(), surface_->w * 4);
        SDL_UnlockSurface(surface_);
        return true;
    }
    if (captured_.empty())
        return false;
    out = captured_;
    return true;
}

} // namespace engine
