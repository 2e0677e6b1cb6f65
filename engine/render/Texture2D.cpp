/*
 * Moves pictures between PNG data and pixels in memory. Both loaders meet in FromImage, which
 * sizes a texture to the decoded image and fills it. The size is set at construction, so later
 * bulk writes must match it, and accepted writes raise the version. WritePNG needs no texture: it
 * encodes the pixels it is given and replaces the file as a whole.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/RenderTexture.h"
#include "engine/save/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

Texture2D::Texture2D(int width, int height) {
    Resize(width, height);
}

namespace {

std::shared_ptr<Texture2D> FromImage(std::optional<PngImage> image, const std::string& label) {
    // A failed read or decode passes through as null.
    if (!image)
        return nullptr;
    auto texture = std::make_shared<Texture2D>(image->width, image->height);
    texture->SetPixels(image->pixels);
    texture->name = label;
    return texture;
}

} // namespace

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& file) {
    return FromImage(Png::Read(file), file.string());
}

std::shared_ptr<Texture2D> Texture2D::DecodePNG(std::span<const uint8_t> bytes, const std::string& label) {
    return FromImage(Png::Decode(bytes, label), label);
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    // Rows are stored top first while y counts from the bottom: in a picture 4 high, y = 0 reads
    // stored row 3.
    return pixels_[size_t(height_ - 1 - y) * size_t(width_) + size_t(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[size_t(height_ - 1 - y) * size_t(width_) + size_t(x)] = color;
    Touch();
}

// Takes pixels in storage order, so the first one is the top-left, unlike SetPixel's coordinates.
// The version rises once for the whole picture.
void Texture2D::SetPixels(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("SetPixels: {} pixels given for a {}x{} picture", pixels.size(), width_, height_);
        return;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    Touch();
}

void Texture2D::ReadPixels(const RenderTexture& source) {
    // GetPixel and SetPixel index by width and height alone, so the pixel count must match as
    // well.
    if (source.width() != width_ || source.height() != height_ || source.pixels().size() != pixels_.size()) {
        Log::Error("ReadPixels: the render texture is {}x{}, the picture {}x{}", source.width(),
                   source.height(), width_, height_);
        return;
    }
    pixels_ = source.pixels();
    Touch();
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    return Png::Encode(width_, height_, pixels_);
}

bool WritePNG(const std::filesystem::path& file, int width, int height, std::span<const Color32> pixels,
              std::string& error) {
    const std::vector<uint8_t> bytes = Png::Encode(width, height, pixels);
    if (bytes.empty()) {
        error = "there is no picture to write";
        return false;
    }
    // A missing folder is the caller's mistake, not one to mend by making it.
    std::error_code ec;
    // An empty parent means the current folder and is let through.
    if (const std::filesystem::path folder = file.parent_path();
        !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = std::strerror(ENOENT);
        return false;
    }
    // Whole or not at all: a picture is read while other runs of the same play may be writing it.
    try {
        save::WriteFileAtomic(file,
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace engine
