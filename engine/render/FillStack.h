#pragma once
// Blended rectangle fills of one rectangle in a row, as the software surface draws them: SDL's
// blended fill turns each channel of a pixel into a function of that channel's old value alone
// (old × (255 − a) / 255 + colour × a / 255, in integers, the alpha channel with a itself), so any
// stack of them is one table per channel. Applying the tables once gives exactly the pixels the fills
// one by one would, at the cost of one pass: a stack of full-screen translucent overlays costs one,
// and whatever an opaque fill covers is dropped by the tables themselves.

#include "engine/math/Color.h"

#include <cstdint>

namespace engine {

class FillStack {
public:
    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    // Back to no fill (every table the identity).
    void Clear();
    // One more fill of the colour, blended over what the stack gives.
    void Push(Color32 color);
    // Applies the stack to `rows` rows of `width` pixels in ARGB8888 (alpha in the top byte), each row
    // `pitch` bytes after the one before.
    void Apply(void* pixels, int width, int rows, int pitch) const;

private:
    // Per channel, in the pixel's byte order from the lowest: blue, green, red, alpha.
    uint8_t table_[4][256];
    int count_ = 0;
};

} // namespace engine
