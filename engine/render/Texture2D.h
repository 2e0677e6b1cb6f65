#pragma once
// A picture: loaded from a PNG or made from pixels, readable back and encodable as PNG.

#include "engine/render/Png.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <span>

namespace engine {

class RenderTexture;

class Texture2D final : public Texture {
public:
    static constexpr int kMaxSize = Png::kMaxSize;

    Texture2D(int width, int height);

    // Null with one error naming the file when it cannot be read, is not a PNG, or is too large.
    static std::shared_ptr<Texture2D> LoadPNG(const std::filesystem::path& file);
    // The same from bytes in memory; `label` names the source in the error.
    static std::shared_ptr<Texture2D> DecodePNG(std::span<const uint8_t> bytes, const std::string& label);

    Color32 GetPixel(int x, int y) const;
    // Coordinates from the bottom-left, as on screen; outside pixels are ignored.
    void SetPixel(int x, int y, Color32 color);
    void SetPixels(std::span<const Color32> pixels);
    // Copies the render texture's last picture (same size) into this one.
    void ReadPixels(const RenderTexture& source);

    std::vector<uint8_t> EncodeToPNG() const;
};

// Writes RGBA pixels (rows top to bottom) as a PNG; false with `error` set when the file cannot be written.
bool WritePNG(const std::filesystem::path& file, int width, int height, std::span<const Color32> pixels,
              std::string& error);

} // namespace engine
