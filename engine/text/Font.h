#pragma once
// A TrueType font through SDL2_ttf: metrics for layout (scaled from one reference size, so layout
// does not depend on the screen) and glyph atlases per pixel size, of which a few are kept.

#include "engine/render/Texture.h"
#include "engine/text/FontMetrics.h"

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct GlyphImage {
    // In atlas texture coordinates (0..1, origin bottom-left).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // In pixels of the atlas's size: the bitmap's size and its top-left relative to pen and baseline.
    int width = 0, height = 0;
    int left = 0, top = 0;
    bool valid = false;
};

class GlyphAtlas final : public Texture {
public:
    // `fallback` (may be null) draws the code points `font` lacks.
    GlyphAtlas(TTF_Font* font, int pixelSize, TTF_Font* fallback = nullptr);
    ~GlyphAtlas() override;
    int pixelSize() const { return pixelSize_; }
    const GlyphImage& Get(char32_t codepoint);
    // Moves on each time a full atlas starts over, when the places of the glyphs drawn so far change.
    uint64_t generation() const { return generation_; }

private:
    static constexpr int kSize = 512;
    TTF_Font* font_;
    TTF_Font* fallback_;
    int pixelSize_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    uint64_t generation_ = 0;
    std::unordered_map<char32_t, GlyphImage> glyphs_;
};

class Font final : public FontMetrics {
public:
    // At most this many atlases per font; the least recently used goes first.
    static constexpr size_t kMaxAtlases = 6;

    static std::unique_ptr<Font> Open(const std::filesystem::path& file);
    ~Font() override;

    float Advance(char32_t codepoint, float size) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;
    bool HasGlyph(char32_t codepoint) const;
    // A font that measures and draws the code points this one lacks (the CJK menu languages);
    // it must outlive this font's atlases.
    void SetFallback(Font* fallback);
    Font* fallback() const { return fallback_; }

    // The atlas for a pixel size, rounded up to one of a few steps so that the count stays small.
    GlyphAtlas& Atlas(float pixelSize);
    size_t atlasCount() const { return atlases_.size(); }
    // Grows whenever any font drops an atlas or an atlas starts over: draws kept from before may point
    // into a texture that is gone, or at glyphs that have moved. Draws kept without asking for their
    // atlas again hold only while it reads the same.
    static uint64_t atlasChanges() { return atlasChanges_; }

private:
    static constexpr int kReferenceSize = 64;
    Font() = default;
    TTF_Font* Sized(int pixelSize);

    std::filesystem::path file_;
    // The file's bytes, read once through the regular-file opener; every size opens from them.
    std::string bytes_;
    TTF_Font* reference_ = nullptr;
    Font* fallback_ = nullptr;
    float lineHeight_ = 1.0f, ascent_ = 0.8f;
    mutable std::unordered_map<char32_t, float> advances_;
    struct SizedAtlas {
        int pixelSize;
        TTF_Font* font;
        TTF_Font* fallbackFont;
        std::unique_ptr<GlyphAtlas> atlas;
    };
    static void CloseAtlas(SizedAtlas& entry);
    // Closes the atlases dropped in an earlier frame.
    void CloseRetired();
    std::list<SizedAtlas> atlases_;
    // An atlas dropped while a frame is drawn may still hold glyphs that frame's draw list points to:
    // it is closed once the frame has gone.
    std::vector<SizedAtlas> retired_;
    int64_t retiredFrame_ = -1;
    static inline uint64_t atlasChanges_ = 0;
    friend class GlyphAtlas;
};

} // namespace engine
