#pragma once
// The fonts labels use: DejaVu Sans and DejaVu Sans Bold from the system's font folders, and DejaVu
// Sans Mono for text whose columns must line up (the console). When the sans files are missing there
// is one error naming the package, and text draws as boxes; a missing mono file gives one warning and
// DejaVu Sans in its place.

#include "engine/text/Font.h"
#include "engine/text/FontFace.h"

namespace engine {

class FontLibrary {
public:
    // Null when the font files are missing.
    static Font* Regular();
    static Font* Bold();
    // With the same CJK fallback as the sans cuts, whose glyphs are not of the mono width.
    static Font* Mono();
    static Font* Get(FontFace face);
    // The metrics labels lay out with: the font's, or fixed metrics when it is missing.
    static const FontMetrics& Metrics(FontFace face);
};

} // namespace engine
