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
    // takes the answer already found, and four such pixels at once are one compare and one store.
    using Four = uint32_t __attribute__((vector_size(16)));
    uint32_t last = 0;
    uint32_t lastOut = placed[0][0] | placed[1][0] | placed[2][0] | placed[3][0];
    auto* row = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < rows; ++y, row += pitch) {
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            Four four;
            std::memcpy(&four, row + size_t(x) * 4, sizeof(four));
            const Four same = four == last;
            if (same[0] & same[1] & same[2] & same[3]) {
                const Four out = {lastOut, lastOut, lastOut, lastOut};
                std::memcpy(row + size_t(x) * 4, &out, sizeof(out));
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                if (four[k] != last) {
                    last = four[k];
                    lastOut = placed[0][last & 0xff] | placed[1][(last >> 8) & 0xff] |
                              placed[2][(last >> 16) & 0xff] | placed[3][last >> 24];
                }
                four[k] = lastOut;
            }
            std::memcpy(row + size_t(x) * 4, &four, sizeof(four));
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
