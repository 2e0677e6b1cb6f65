/*
 * Holds a font file in memory and serves two things from it: metrics that scale with size, taken
 * once at a reference size, and glyph bitmaps packed on demand into atlases by pixel size.
 * Font::Atlas finds or makes the atlas for a size, and GlyphAtlas::Get draws a glyph into it on
 * first request. Both raise one static counter when atlases are dropped or restarted, by which
 * kept draws can tell that they are out of date.
 */
#include "engine/text/Font.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/save/AtomicFile.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace engine {

namespace {
bool EnsureTtf() {
    if (TTF_WasInit())
        return true;
    return TTF_Init() == 0;
}
} // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font, int pixelSize, TTF_Font* fallback)
    : font_(font), fallback_(fallback), pixelSize_(pixelSize) {
    name = "glyphs";
    Resize(kSize, kSize);
}

GlyphAtlas::~GlyphAtlas() = default;

// The reference points into the map, so it ends when a later Get restarts the atlas. A code point
// that could not be drawn is stored too, with valid false, and is not tried again until such a
// restart.
const GlyphImage& GlyphAtlas::Get(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end())
        return it->second;
    GlyphImage image;
    SDL_Color white{255, 255, 255, 255};
    TTF_Font* source = font_;
    // The fallback is used only if it has the glyph; when both fonts lack it, the main font is
    // still the one asked to draw.
    if (fallback_ && !TTF_GlyphIsProvided32(font_, Uint32(codepoint)) &&
        TTF_GlyphIsProvided32(fallback_, Uint32(codepoint)))
        source = fallback_;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(source, Uint32(codepoint), white);
    SDL_Surface* glyph = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered)
        SDL_FreeSurface(rendered);
    // Staying strictly below kSize leaves room for the one-pixel gap, so a glyph let in here fits
    // an atlas that has just started over.
    if (glyph && glyph->w > 0 && glyph->h > 0 && glyph->w < kSize && glyph->h < kSize) {
        if (penX_ + glyph->w + 1 > kSize) {
            penX_ = 0;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + glyph->h + 1 > kSize) {
            // A full atlas starts over: its glyphs are made again as they are drawn.
            glyphs_.clear();
            ++generation_;
            ++Font::atlasChanges_;
            std::fill(pixels_.begin(), pixels_.end(), Color32(0, 0, 0, 0));
            penX_ = penY_ = rowHeight_ = 0;
        }
        SDL_LockSurface(glyph);
        for (int y = 0; y < glyph->h; ++y) {
            // Rows are stepped by pitch because a surface may pad them. In RGBA32 the alpha is
            // byte 3 of each pixel on either byte order.
            const auto* row = static_cast<const uint8_t*>(glyph->pixels) + size_t(y) * size_t(glyph->pitch);
            for (int x = 0; x < glyph->w; ++x)
                pixels_[size_t(penY_ + y) * kSize + size_t(penX_ + x)] =
                    Color32(255, 255, 255, row[x * 4 + 3]);
        }
        SDL_UnlockSurface(glyph);
        image.width = glyph->w;
        image.height = glyph->h;
        image.left = 0;
        image.top = TTF_FontAscent(source);
        image.u0 = float(penX_) / kSize;
        image.u1 = float(penX_ + glyph->w) / kSize;
        // Rows fill from the top while v counts from the bottom: a glyph 32 high at penY_ 0 gets
        // v1 = 1 and v0 = 1 - 32/512 = 0.9375.
        image.v1 = 1.0f - float(penY_) / kSize;
        image.v0 = 1.0f - float(penY_ + glyph->h) / kSize;
        image.valid = true;
        penX_ += glyph->w + 1;
        rowHeight_ = std::max(rowHeight_, glyph->h);
        Touch();
    }
    if (glyph)
        SDL_FreeSurface(glyph);
    return glyphs_[codepoint] = image;
}

std::unique_ptr<Font> Font::Open(const std::filesystem::path& file) {
    if (!EnsureTtf()) {
        Log::Error("The font library could not start: {}", TTF_GetError());
        return nullptr;
    }
    // Font files are several MiB; past this it is no font.
    constexpr std::size_t kMaxFontBytes = std::size_t(64) << 20;
    std::string reason;
    std::optional<std::string> bytes = save::ReadFileOrReason(file, kMaxFontBytes, reason);
    if (!bytes) {
        Log::Error("The font \"{}\" cannot be read: {}", file.string(), reason);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->file_ = file;
    // The bytes must be in place before Sized runs, since SDL reads this memory without copying
    // it. They must then stay unchanged for as long as a size is open.
    font->bytes_ = std::move(*bytes);
    font->reference_ = font->Sized(kReferenceSize);
    if (!font->reference_)
        return nullptr;
    font->lineHeight_ = float(TTF_FontLineSkip(font->reference_)) / kReferenceSize;
    font->ascent_ = float(TTF_FontAscent(font->reference_)) / kReferenceSize;
    return font;
}

void Font::CloseAtlas(SizedAtlas& entry) {
    ++atlasChanges_;
    // The atlas goes first because it holds bare pointers to both fonts.
    entry.atlas.reset();
    TTF_CloseFont(entry.font);
    if (entry.fallbackFont)
        TTF_CloseFont(entry.fallbackFont);
}

void Font::SetFallback(Font* fallback) {
    fallback_ = fallback == this ? nullptr : fallback;
    // Stored advances and open atlases may come from the former fallback, so both are dropped and
    // made again on demand.
    advances_.clear();
    for (auto& entry : atlases_)
        CloseAtlas(entry);
    atlases_.clear();
}

void Font::CloseRetired() {
    if (retired_.empty())
        return;
    // One frame number is enough for the whole list, because Atlas calls this before it retires
    // another entry. Without an engine there is no frame to wait for.
    if (Engine::TryCurrent() && Time::frameCount() == retiredFrame_)
        return;
    for (auto& entry : retired_)
        CloseAtlas(entry);
    retired_.clear();
}

Font::~Font() {
    for (auto& entry : atlases_)
        CloseAtlas(entry);
    for (auto& entry : retired_)
        CloseAtlas(entry);
    if (reference_)
        TTF_CloseFont(reference_);
}

float Font::Advance(char32_t codepoint, float size) const {
    auto it = advances_.find(codepoint);
    if (it == advances_.end()) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // Stands when the library gives no metrics. Advances are cached per unit of size: 32
        // pixels at the reference size 64 is 0.5, so size 20 gives 10.
        float a = 0.5f;
        if (fallback_ && !HasGlyph(codepoint) && fallback_->HasGlyph(codepoint))
            a = fallback_->Advance(codepoint, 1.0f);
        else if (TTF_GlyphMetrics32(reference_, Uint32(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0)
            a = float(advance) / kReferenceSize;
        it = advances_.emplace(codepoint, a).first;
    }
    return it->second * size;
}

float Font::LineHeight(float size) const {
    return lineHeight_ * size;
}

float Font::Ascent(float size) const {
    return ascent_ * size;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(reference_, Uint32(codepoint)) != 0;
}

TTF_Font* Font::Sized(int pixelSize) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    return source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
}

GlyphAtlas& Font::Atlas(float pixelSize) {
    static constexpr int kSteps[] = {8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};
    // A request for 17 gets 20; above 128 the largest step serves.
    int size = kSteps[std::size(kSteps) - 1];
    for (int step : kSteps)
        if (float(step) >= pixelSize) {
            size = step;
            break;
        }
    for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
        if (it->pixelSize == size) {
            // Moving the entry to the front keeps the list in order of use, with the next one to
            // drop at the back. Splicing relinks the node, so references to atlases stay good.
            atlases_.splice(atlases_.begin(), atlases_, it);
            return *atlases_.front().atlas;
        }
    CloseRetired();
    if (atlases_.size() >= kMaxAtlases) {
        if (Engine::TryCurrent()) {
            // Raised at the drop and again by CloseAtlas, so kept draws are told while the texture
            // still exists.
            ++atlasChanges_;
            retiredFrame_ = Time::frameCount();
            retired_.push_back(std::move(atlases_.back()));
        } else {
            CloseAtlas(atlases_.back());
        }
        atlases_.pop_back();
    }
    TTF_Font* sized = Sized(size);
    if (!sized)
        sized = Sized(kReferenceSize);
    // This size belongs to the new entry, and CloseAtlas closes it, but it reads the fallback's
    // bytes; hence the fallback must outlive the entry.
    TTF_Font* fallback = fallback_ ? fallback_->Sized(size) : nullptr;
    atlases_.push_front({size, sized, fallback, std::make_unique<GlyphAtlas>(sized, size, fallback)});
    return *atlases_.front().atlas;
}

} // namespace engine
