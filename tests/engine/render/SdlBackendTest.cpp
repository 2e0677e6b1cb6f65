#include "engine/render/SdlBackend.h"

#include "engine/render/DrawList.h"
#include "engine/render/FillStack.h"
#include "engine/render/RenderTexture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace engine {
namespace {

constexpr int kWidth = 64, kHeight = 48;
const Color32 kBackground(40, 80, 120, 255);
const Color32 kRed(255, 0, 0, 255);
const Color32 kGreen(0, 255, 0, 255);
const Color32 kOverlay(0, 0, 255, 128);

// Draws what `shapes` adds into one pass over a cleared screen, and reads the screen back.
std::vector<Color32> Render(const std::function<void(DrawList&)>& shapes) {
    auto backend = SdlBackend::CreateSurface(kWidth, kHeight);
    EXPECT_TRUE(backend);
    if (!backend)
        return {};
    DrawList list;
    list.BeginPass(nullptr, true, Color(kBackground), Rect(0, 0, kWidth, kHeight), 1);
    shapes(list);
    backend->Submit(list);
    std::vector<Color32> pixels;
    EXPECT_TRUE(backend->ReadScreen(pixels));
    return pixels;
}

void Triangle(DrawList& list, Vector2 a, Vector2 b, Vector2 c, Color32 color) {
    uint32_t base = list.Reserve(nullptr, 3, 3);
    list.Vertex(a, color);
    list.Vertex(b, color);
    list.Vertex(c, color);
    list.Triangle(base, base + 1, base + 2);
}

void SolidQuad(DrawList& list, Rect r, Color32 color) {
    list.Quad({r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, color);
}

// The same rectangle as four triangles around its centre: a shape no rectangle fill stands in for.
void SolidFan(DrawList& list, Rect r, Color32 color) {
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (int i = 0; i < 4; ++i)
        Triangle(list, r.center(), corners[i], corners[(i + 1) % 4], color);
}

Color32 Blended(Color32 under, Color32 over) {
    auto mix = [&](uint8_t d, uint8_t s) { return uint8_t((s * over.a + d * (255 - over.a)) / 255); };
    return Color32(mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), under.a);
}

bool Close(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

Color32 At(const std::vector<Color32>& pixels, int x, int yFromBottom) {
    return pixels[size_t(kHeight - 1 - yFromBottom) * kWidth + size_t(x)];
}

void RedTriangle(DrawList& list) {
    Triangle(list, {2, 2}, {30, 2}, {2, 40}, kRed);
}
void GreenTriangle(DrawList& list) {
    Triangle(list, {60, 46}, {34, 46}, {60, 8}, kGreen);
}

TEST(SdlBackendSurface, TranslucentFullScreenQuadBlendsOverEveryPixelOfThePicture) {
    const auto under = Render([](DrawList& list) { RedTriangle(list); });
    const auto over = Render([](DrawList& list) {
        RedTriangle(list);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
    });
    ASSERT_EQ(under.size(), size_t(kWidth * kHeight));
    ASSERT_EQ(over.size(), under.size());
    int wrong = 0;
    for (size_t i = 0; i < under.size(); ++i)
        wrong += !Close(over[i], Blended(under[i], kOverlay));
    EXPECT_EQ(wrong, 0);
}

TEST(SdlBackendSurface, QuadBetweenShapesOfOneBatchKeepsTheDrawOrder) {
    DrawList probe;
    RedTriangle(probe);
    SolidQuad(probe, Rect(0, 0, kWidth, kHeight), kOverlay);
    GreenTriangle(probe);
    ASSERT_EQ(probe.batches().size(), 1u);

    const auto pixels = Render([](DrawList& list) {
        RedTriangle(list);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
        GreenTriangle(list);
    });
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    EXPECT_TRUE(Close(At(pixels, 6, 6), Blended(kRed, kOverlay)));
    const Color32 green = At(pixels, 56, 42);
    EXPECT_TRUE(green.r == 0 && green.g == 255 && green.b == 0);
    EXPECT_TRUE(Close(At(pixels, 32, 46), Blended(kBackground, kOverlay)));
}

// The fill must cover exactly the pixels the triangle filler would: whole-pixel, partial-pixel and
// off-screen edges alike, with rows counted from the other end.
TEST(SdlBackendSurface, SolidQuadCoversThePixelsTheTrianglesWould) {
    const Rect rects[] = {
        Rect(0, 0, kWidth, kHeight),   Rect(5, 7, 20, 11),   Rect(0, 30, 1, 1),
        Rect(-8, -4, 30, 20),          Rect(40, 30, 40, 40), Rect(5.5f, 7.25f, 20.5f, 11.5f),
        Rect(10.4f, 3.6f, 1.2f, 1.2f),
    };
    for (const Color32 color : {kOverlay, Color32(200, 180, 20, 255)}) {
        for (const Rect& r : rects) {
            const auto quad = Render([&](DrawList& list) {
                RedTriangle(list);
                SolidQuad(list, r, color);
                GreenTriangle(list);
            });
            const auto fan = Render([&](DrawList& list) {
                RedTriangle(list);
                SolidFan(list, r, color);
                GreenTriangle(list);
            });
            ASSERT_EQ(quad.size(), fan.size());
            int wrong = 0;
            for (size_t i = 0; i < quad.size(); ++i)
                wrong += !Close(quad[i], fan[i]);
            EXPECT_EQ(wrong, 0) << r.x << "," << r.y << " " << r.width << "x" << r.height << " alpha "
                                << int(color.a);
        }
    }
}

// A stack of blended fills applied at once must give SDL's own pixels bit for bit: every value of
// every channel under stacks of translucent, fully clear and opaque fills.
TEST(SdlBackendSurface, StackedFillsGiveTheSamePixelsAsSdlFillingOneByOne) {
    constexpr int kSide = 256;
    const std::vector<std::vector<Color32>> stacks = {
        {Color32(40, 60, 200, 46)},
        {Color32(40, 60, 200, 46), Color32(255, 255, 255, 15), Color32(0, 0, 0, 13)},
        {Color32(10, 20, 30, 0), Color32(250, 1, 128, 255), Color32(7, 77, 177, 128)},
        {Color32(200, 100, 50, 254), Color32(1, 2, 3, 1), Color32(90, 180, 45, 200),
         Color32(255, 0, 255, 99)},
    };
    for (const auto& stack : stacks) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        // Each channel takes every value somewhere, in a different order per channel; the lower half
        // holds runs of one colour of uneven lengths, as pictures do.
        auto* pixels = static_cast<uint32_t*>(surface->pixels);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int run = y < kSide / 2 ? x : (x / (y % 9 + 1)) * 37;
                pixels[size_t(y) * size_t(surface->pitch / 4) + size_t(x)] =
                    uint32_t((run * 7 + y) & 255) << 24 | uint32_t(run & 255) << 16 | uint32_t(y) << 8 |
                    uint32_t((run + y * 3) & 255);
            }
        std::vector<uint32_t> ours(size_t(surface->pitch / 4) * kSide);
        std::memcpy(ours.data(), pixels, ours.size() * 4);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        FillStack fills;
        // One column short, so that rows do not end on a group of pixels.
        const SDL_Rect rect{0, 0, kSide - 1, kSide};
        for (const Color32& c : stack) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer, &rect);
            fills.Push(c);
        }
        SDL_RenderFlush(renderer);
        fills.Apply(ours.data(), rect.w, kSide, surface->pitch);
        int wrong = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            wrong += ours[i] != pixels[i];
        EXPECT_EQ(wrong, 0) << stack.size() << " fills";
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

// Overlays of one rectangle in a row go down together; a shape between them, another rectangle or a
// new pass each keep the order of the draws.
TEST(SdlBackendSurface, StackedOverlaysKeepTheDrawOrderAroundThem) {
    const Color32 second(255, 255, 0, 60);
    const auto pixels = Render([&](DrawList& list) {
        RedTriangle(list);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), second);
        GreenTriangle(list);
        SolidQuad(list, Rect(0, 0, kWidth / 2, kHeight), second);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
    });
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    auto blend = [](Color32 under, std::initializer_list<Color32> overs) {
        for (Color32 over : overs)
            under = Blended(under, over);
        return under;
    };
    EXPECT_TRUE(Close(At(pixels, 6, 6), blend(kRed, {kOverlay, second, second, kOverlay})));
    EXPECT_TRUE(Close(At(pixels, 56, 42), blend(kGreen, {kOverlay})));
    EXPECT_TRUE(Close(At(pixels, 50, 2), blend(kBackground, {kOverlay, second, kOverlay})));
}

// What leaves the picture as it was is not drawn, and what a pass does not clear keeps its waiting
// overlays: a faded-out full-screen fan between overlays, overlays in the next pass onto the screen,
// a pass that clears part of the screen, and a camera's picture taking its overlays as fills.
TEST(SdlBackendSurface, ClearShapesAndPassesLeaveThePixelsTheDrawsWould) {
    const Color32 clear(0, 0, 0, 0);
    const Color32 cleared(10, 200, 10, 255);
    const auto pixels = Render([&](DrawList& list) {
        RedTriangle(list);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
        SolidFan(list, Rect(0, 0, kWidth, kHeight), clear);
        list.BeginPass(nullptr, false, Color(clear), Rect(0, 0, kWidth, kHeight), 2);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
        list.BeginPass(nullptr, true, Color(cleared), Rect(40, 0, 24, 20), 3);
    });
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    EXPECT_TRUE(Close(At(pixels, 6, 6), Blended(Blended(kRed, kOverlay), kOverlay)));
    EXPECT_TRUE(Close(At(pixels, 32, 46), Blended(Blended(kBackground, kOverlay), kOverlay)));
    const Color32 inClear = At(pixels, 50, 10);
    EXPECT_TRUE(inClear.r == cleared.r && inClear.g == cleared.g && inClear.b == cleared.b);

    auto backend = SdlBackend::CreateSurface(kWidth, kHeight);
    ASSERT_TRUE(backend);
    RenderTexture picture(16, 12);
    DrawList list;
    list.BeginPass(&picture, true, Color(kBackground), Rect(0, 0, 16, 12), 1);
    SolidQuad(list, Rect(0, 0, 16, 12), kOverlay);
    SolidQuad(list, Rect(0, 0, 8, 12), Color32(255, 255, 255, 40));
    SolidFan(list, Rect(0, 0, 16, 12), clear);
    backend->Submit(list);
    ASSERT_EQ(picture.pixels().size(), size_t(16 * 12));
    const Color32 right = picture.pixels()[5 * 16 + 12];
    const Color32 left = picture.pixels()[5 * 16 + 2];
    EXPECT_TRUE(Close(right, Blended(kBackground, kOverlay)));
    EXPECT_TRUE(Close(left, Blended(Blended(kBackground, kOverlay), Color32(255, 255, 255, 40))));
}

// Shapes wholly off the picture are left out and do not part the overlays around them; a shape that
// only reaches in from outside still draws its corner.
TEST(SdlBackendSurface, ShapesOffThePictureDrawNothingAndShapesReachingInDraw) {
    const auto pixels = Render([&](DrawList& list) {
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
        Triangle(list, {-40, -40}, {-2, -40}, {-40, -2}, kGreen);
        Triangle(list, {kWidth + 5.0f, 0}, {kWidth + 30.0f, 0}, {kWidth + 5.0f, kHeight}, kGreen);
        SolidQuad(list, Rect(0, 0, kWidth, kHeight), kOverlay);
        Triangle(list, {-30, -30}, {40, -30}, {-30, 40}, kRed);
    });
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    EXPECT_TRUE(Close(At(pixels, 0, 0), kRed));
    EXPECT_TRUE(
        Close(At(pixels, kWidth - 1, kHeight / 2), Blended(Blended(kBackground, kOverlay), kOverlay)));
    EXPECT_TRUE(Close(At(pixels, 20, 20), Blended(Blended(kBackground, kOverlay), kOverlay)));
}

// A camera's picture takes its overlays of the whole picture as one stack: byte for byte what SDL's
// fills one by one leave, around shapes and a smaller fill that keep their places in the order.
TEST(SdlBackendSurface, OverlaysOfACamerasPictureLeaveTheBytesOfFillsOneByOne) {
    constexpr int kSide = 16;
    const Color32 overlays[3] = {Color32(0, 0, 0, 46), Color32(255, 76, 51, 15), Color32(153, 153, 153, 13)};
    const Color32 small(255, 255, 0, 60);
    auto backend = SdlBackend::CreateSurface(kWidth, kHeight);
    ASSERT_TRUE(backend);
    RenderTexture picture(kSide, kSide);
    DrawList list;
    list.BeginPass(&picture, true, Color(kBackground), Rect(0, 0, kSide, kSide), 1);
    Triangle(list, {1, 1}, {14, 2}, {3, 13}, kRed);
    SolidQuad(list, Rect(0, 0, kSide, kSide), overlays[0]);
    SolidQuad(list, Rect(0, 0, kSide, kSide), overlays[1]);
    SolidQuad(list, Rect(0, 0, kSide / 2, kSide), small);
    Triangle(list, {15, 15}, {2, 14}, {13, 3}, Color32(0, 255, 0, 128));
    SolidQuad(list, Rect(0, 0, kSide, kSide), overlays[2]);
    backend->Submit(list);
    ASSERT_EQ(picture.pixels().size(), size_t(kSide * kSide));

    // The same draws straight through SDL, into a picture of the same layout.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kSide, kSide);
    ASSERT_NE(target, nullptr);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const Color32 clear = Color(kBackground);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto triangle = [&](Vector2 a, Vector2 b, Vector2 c, Color32 color) {
        SDL_Vertex v[3];
        const Vector2 corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            v[i] = {
                {corners[i].x, float(kSide) - corners[i].y}, {color.r, color.g, color.b, color.a}, {0, 1}};
        SDL_RenderGeometry(renderer, nullptr, v, 3, nullptr, 0);
    };
    auto fill = [&](SDL_Rect rect, Color32 color) {
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer, &rect);
    };
    triangle({1, 1}, {14, 2}, {3, 13}, kRed);
    fill({0, 0, kSide, kSide}, overlays[0]);
    fill({0, 0, kSide, kSide}, overlays[1]);
    fill({0, 0, kSide / 2, kSide}, small);
    triangle({15, 15}, {2, 14}, {13, 3}, Color32(0, 255, 0, 128));
    fill({0, 0, kSide, kSide}, overlays[2]);
    std::vector<Color32> expected(size_t(kSide * kSide));
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kSide * 4), 0);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    EXPECT_EQ(std::memcmp(expected.data(), picture.pixels().data(), expected.size() * sizeof(Color32)), 0);
}

} // namespace
} // namespace engine
