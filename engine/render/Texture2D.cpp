#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

Texture2D::Texture2D(int width, int height) {
    Resize(width, height);
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("The picture \"{}\" cannot be read", file.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePNG(bytes, file.string());
}

namespace {

// The decoder sizes its buffers from the lengths that chunks declare before it has read them, so a
// few damaged bytes could ask it for gigabytes: every chunk must fit inside the file first.
bool ChunksFitTheFile(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return true; // not a PNG: the decoder reports it
    size_t offset = 8;
    while (offset + 12 <= bytes.size()) {
        const uint8_t* p = bytes.data() + offset;
        size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | size_t(p[3]);
        if (length > bytes.size() - offset - 12)
            return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0)
            return true;
        offset += 12 + length;
    }
    return false;
}

} // namespace

std::shared_ptr<Texture2D> Texture2D::DecodePNG(std::span<const uint8_t> bytes, const std::string& label) {
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max())) {
        Log::Error("The picture \"{}\" is not a PNG: {}", label,
                   bytes.empty() ? "it is empty" : "it is too large");
        return nullptr;
    }
    if (!ChunksFitTheFile(bytes)) {
        Log::Error("The picture \"{}\" is damaged: a chunk runs past the end of the file", label);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The header is checked first so that a huge declared size never reaches the decoder.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
        Log::Error("The picture \"{}\" is not a PNG: {}", label, stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) {
        Log::Error("The picture \"{}\" is {}x{}, larger than {}x{}", label, w, h, kMaxSize, kMaxSize);
        return nullptr;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("The picture \"{}\" is damaged: {}", label, stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    std::memcpy(texture->pixels_.data(), data, size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    texture->name = label;
    return texture;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return pixels_[size_t(height_ - 1 - y) * size_t(width_) + size_t(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[size_t(height_ - 1 - y) * size_t(width_) + size_t(x)] = color;
    Touch();
}

void Texture2D::SetPixels(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("SetPixels: {} pixels given for a {}x{} picture", pixels.size(), width_, height_);
        return;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    Touch();
}

void Texture2D::ReadPixels(const RenderTexture& source) {
    if (source.width() != width_ || source.height() != height_ || source.pixels().size() != pixels_.size()) {
        Log::Error("ReadPixels: the render texture is {}x{}, the picture {}x{}", source.width(),
                   source.height(), width_, height_);
        return;
    }
    pixels_ = source.pixels();
    Touch();
}

namespace {
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ > 0 && height_ > 0)
        stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, pixels_.data(), width_ * 4);
    return out;
}

bool WritePNG(const std::filesystem::path& file, int width, int height, std::span<const Color32> pixels,
              std::string& error) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) {
        error = "there is no picture to write";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, pixels.data(), width * 4)) {
        error = "the picture could not be encoded";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        error = "the file could not be written completely";
        return false;
    }
    return true;
}

} // namespace engine
