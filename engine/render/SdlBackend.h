#pragma once
// Rasterises draw lists through an SDL renderer: either a window's, or a software renderer over an
// RGBA surface (headless runs: no video subsystem, no display, no driver).

#include "engine/render/FillStack.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;
struct SDL_Rect;

namespace engine {

class Texture;

class SdlBackend final : public RenderBackend {
public:
    // The software surface; null with one error when SDL cannot make it.
    static std::unique_ptr<SdlBackend> CreateSurface(int width, int height);
    // Draws into the window's renderer, which the window presents.
    static std::unique_ptr<SdlBackend> CreateForWindow(SDL_Window* window, SDL_Renderer* renderer);
    ~SdlBackend() override;

    const char* kind() const override { return surface_ ? "surface" : "window"; }
    int outputWidth() const override;
    int outputHeight() const override;
    void Submit(const DrawList& list) override;
    bool ReadScreen(std::vector<Color32>& out) override;
    void SetCapture(bool capture) override {
        capture_ = capture;
        // Pixels kept earlier would pass for a later frame's.
        if (!capture)
            captured_.clear();
    }

private:
    SdlBackend() = default;
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
        bool target = false;
    };
    SDL_Texture* Upload(const Texture& texture);
    SDL_Texture* TargetFor(const Texture& texture);
    void Evict();
    void DrawGeometry(const DrawList& list, SDL_Texture* texture, uint32_t firstIndex, uint32_t indexCount,
                      int targetWidth, int targetHeight);
    // A blended fill of the surface (target null) or of a camera's picture: fills of one rectangle in a
    // row wait and go down in one pass, before anything else draws there.
    void Fill(SDL_Texture* target, const SDL_Rect& rect, Color32 color);
    void FlushFills();
    void FlushTargetFills();

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    bool ownsRenderer_ = false;
    bool capture_ = false;
    std::vector<Color32> captured_;
    // A camera's picture read back each frame, kept so that a steady frame allocates nothing.
    std::vector<Color32> readBack_;
    int capturedWidth_ = 0;
    int capturedHeight_ = 0;
    std::unordered_map<uint64_t, CachedTexture> cache_;
    std::vector<SDL_Vertex>* vertices_ = nullptr;
    std::vector<int> indices_;
    int64_t frame_ = 0;
    FillStack fills_;
    // Where the waiting fills go: null for the surface, else a camera's picture.
    SDL_Texture* fillTarget_ = nullptr;
    int fillX_ = 0, fillY_ = 0, fillW_ = 0, fillH_ = 0;
    // A camera's picture while its overlays are applied, kept so that a steady frame allocates nothing.
    std::vector<uint32_t> targetPixels_;
};

} // namespace engine
