/*
 * Looks for the font files the first time a font is asked for and hands out pointers to fonts it
 * goes on owning. Each request passes through Search, which does its work once, and bold or mono
 * then give way to regular when absent. Regular itself may be null; Metrics covers that case with
 * fixed numbers, so layout has something to measure with even when no font was found.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <array>

namespace engine {

namespace {

struct Fonts {
    bool searched = false;
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;
    std::unique_ptr<Font> mono;
    std::unique_ptr<Font> fallback;
};

Fonts& State() {
    static Fonts fonts;
    return fonts;
}

std::filesystem::path FindFile(const char* name) {
    // Order counts: the first folder that holds the file wins, and subfolders are not entered.
    static const std::array<const char*, 7> kFolders = {"/usr/share/fonts/truetype/dejavu",
                                                        "/usr/share/fonts/dejavu",
                                                        "/usr/share/fonts/TTF",
                                                        "/usr/local/share/fonts",
                                                        "/usr/share/fonts/truetype",
                                                        "/usr/share/fonts/truetype/droid",
                                                        "/usr/share/fonts/droid"};
    for (const char* folder : kFolders) {
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code ec;
        // With the error_code form, a folder that cannot be examined counts as no match instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

void Search() {
    Fonts& fonts = State();
    if (fonts.searched)
        return;
    // Set before the files are tried, so a failed search is not repeated, messages and all, on
    // each later call.
    fonts.searched = true;
    auto regular = FindFile("DejaVuSans.ttf");
    auto bold = FindFile("DejaVuSans-Bold.ttf");
    if (!regular.empty())
        fonts.regular = Font::Open(regular);
    if (!bold.empty())
        fonts.bold = Font::Open(bold);
    if (auto mono = FindFile("DejaVuSansMono.ttf"); !mono.empty())
        fonts.mono = Font::Open(mono);
    if (auto fallback = FindFile("DroidSansFallbackFull.ttf"); !fallback.empty())
        fonts.fallback = Font::Open(fallback);
    // The three faces share one fallback font, and each opens its own sizes from it.
    if (fonts.fallback) {
        if (fonts.regular)
            fonts.regular->SetFallback(fonts.fallback.get());
        if (fonts.bold)
            fonts.bold->SetFallback(fonts.fallback.get());
        if (fonts.mono)
            fonts.mono->SetFallback(fonts.fallback.get());
    } else if (fonts.regular) {
        // Kept quiet without a regular font, since the error below already says that text draws as
        // boxes.
        Log::Warning("The font DroidSansFallbackFull.ttf was not found; install the package "
                     "fonts-droid-fallback (Chinese and Japanese text draws as boxes)");
    }
    // A file that was found but would not open counts as missing here too. The mono warning comes
    // only when both sans fonts are there, so one search does not name the same package twice.
    if (!fonts.regular || !fonts.bold)
        Log::Error(
            "The fonts DejaVuSans.ttf and DejaVuSans-Bold.ttf were not found in the system font folders; "
            "install the package fonts-dejavu-core (text draws as boxes)");
    else if (!fonts.mono)
        Log::Warning("The font DejaVuSansMono.ttf was not found; install the package fonts-dejavu-core "
                     "(the console's columns do not line up)");
}

// The fonts stay open across tests (they are files, not state); a missing font is reported once per test.
const bool kReset = StaticReset::Register([] {
    Fonts& fonts = State();
    // Only the flag is cleared, so the next request searches again. With both sans fonts open, a
    // missing mono or fallback file does not bring a new search.
    if (!fonts.regular || !fonts.bold)
        fonts.searched = false;
});

} // namespace

Font* FontLibrary::Regular() {
    Search();
    return State().regular.get();
}

Font* FontLibrary::Bold() {
    Search();
    // Null only when both are missing.
    return State().bold ? State().bold.get() : State().regular.get();
}

Font* FontLibrary::Mono() {
    Search();
    return State().mono ? State().mono.get() : State().regular.get();
}

Font* FontLibrary::Get(FontFace face) {
    switch (face) {
    case FontFace::Bold:
        return Bold();
    case FontFace::Mono:
        return Mono();
    case FontFace::Regular:
        break;
    }
    return Regular();
}

const FontMetrics& FontLibrary::Metrics(FontFace face) {
    // Static, so the returned reference stays good after the call. At size 20 it gives 10 per
    // glyph and a baseline 16 below the line's top.
    static const FixedMetrics fixed;
    Font* font = Get(face);
    if (font)
        return *font;
    return fixed;
}

} // namespace engine
