#include "engine/render/FillStack.h"

#include <cstring>

namespace engine {

namespace {
// SDL's own product of two channel values.
unsigned Mul(unsigned a, unsigned b) {
    return a * b / 255;
}
} // namespace

void FillStack::Clear() {
    for (auto& table : table_)
        for (int v = 0; v < 256; ++v)
            table[v] = uint8_t(v);
    count_ = 0;
}

void FillStack::Push(Color32 color) {
    if (count_ == 0)
        Clear();
    const unsigned a = color.a, inverse = 255 - a;
    // The colour is taken premultiplied by its alpha; the alpha channel gains the alpha itself.
    const unsigned add[4] = {Mul(color.b, a), Mul(color.g, a), Mul(color.r, a), a};
    for (int channel = 0; channel < 4; ++channel)
        for (int v = 0; v < 256; ++v)
            table_[channel][v] = uint8_t(Mul(inverse, table_[channel][v]) + add[channel]);
    ++count_;
}

void FillStack::Apply(void* pixels, int width, int rows, int pitch) const {
    if (count_ == 0)
        return;
    // Each channel's table already shifted to its place, so a pixel is four look-ups or-ed together.
    uint32_t placed[4][256];
    for (int channel = 0; channel < 4; ++channel)
        for (int v = 0; v < 256; ++v)
            placed[channel][v] = uint32_t(table_[channel][v]) << (8 * channel);
    // Pictures are mostly runs of one colour (a backdrop, a wall, a sky): a pixel like the one before
    // takes the answer already found, and four such pixels at once are two compares and two stores.
    uint32_t last = 0;
    uint32_t lastOut = placed[0][0] | placed[1][0] | placed[2][0] | placed[3][0];
    const auto pairOf = [](uint32_t pixel) { return uint64_t(pixel) << 32 | pixel; };
    auto* row = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < rows; ++y, row += pitch) {
        uint64_t lastPair = pairOf(last), outPair = pairOf(lastOut);
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            unsigned char* at = row + size_t(x) * 4;
            uint64_t pair[2];
            std::memcpy(pair, at, sizeof(pair));
            if (pair[0] == lastPair && pair[1] == lastPair) {
                std::memcpy(at, &outPair, sizeof(outPair));
                std::memcpy(at + 8, &outPair, sizeof(outPair));
                continue;
            }
            uint32_t four[4];
            std::memcpy(four, at, sizeof(four));
            for (uint32_t& pixel : four) {
                if (pixel != last) {
                    last = pixel;
                    lastOut = placed[0][pixel & 0xff] | placed[1][(pixel >> 8) & 0xff] |
                              placed[2][(pixel >> 16) & 0xff] | placed[3][pixel >> 24];
                }
                pixel = lastOut;
            }
            std::memcpy(at, four, sizeof(four));
            lastPair = pairOf(last), outPair = pairOf(lastOut);
        }
        for (; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + size_t(x) * 4, sizeof(pixel));
            if (pixel != last) {
                last = pixel;
                lastOut = placed[0][pixel & 0xff] | placed[1][(pixel >> 8) & 0xff] |
                          placed[2][(pixel >> 16) & 0xff] | placed[3][pixel >> 24];
            }
            std::memcpy(row + size_t(x) * 4, &lastOut, sizeof(lastOut));
        }
    }
}

} // namespace engine
