#pragma once
// The fonts every label uses: DejaVu Sans and DejaVu Sans Bold from the system's font folders. When
// they are missing there is one error naming the package, and text draws as boxes.

#include "engine/text/Font.h"

namespace engine {

class FontLibrary {
public:
    // Null when the font files are missing.
    static Font* Regular();
    static Font* Bold();
    // The metrics labels lay out with: the font's, or fixed metrics when it is missing.
    static const FontMetrics& Metrics(bool bold);
};

} // namespace engine
