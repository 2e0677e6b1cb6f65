#include "engine/render/Png.h"

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"

#include <cstring>
#include <limits>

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

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<uint8_t> Png::Encode(int width, int height, std::span<const Color32> pixels, bool opaque) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return out;
    if (opaque) {
        std::vector<uint8_t> rgb(pixels.size() * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgb[i * 3] = pixels[i].r;
            rgb[i * 3 + 1] = pixels[i].g;
            rgb[i * 3 + 2] = pixels[i].b;
        }
        if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 3, rgb.data(), width * 3))
            out.clear();
        return out;
    }
    if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, pixels.data(), width * 4))
        out.clear();
    return out;
}

void Png::Write(const std::filesystem::path& file, int width, int height, std::span<const Color32> pixels,
                bool opaque) {
    const std::vector<uint8_t> bytes = Encode(width, height, pixels, opaque);
    if (bytes.empty())
        throw save::SaveWriteError(file.string(), "there is no picture to write");
    save::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<PngImage> Png::Decode(std::span<const uint8_t> bytes, const std::string& label) {
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max())) {
        Log::Error("The picture \"{}\" is not a PNG: {}", label,
                   bytes.empty() ? "it is empty" : "it is too large");
        return std::nullopt;
    }
    if (!ChunksFitTheFile(bytes)) {
        Log::Error("The picture \"{}\" is damaged: a chunk runs past the end of the file", label);
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The header is checked first so that a huge declared size never reaches the decoder.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
        Log::Error("The picture \"{}\" is not a PNG: {}", label, stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) {
        Log::Error("The picture \"{}\" is {}x{}, larger than {}x{}", label, w, h, kMaxSize, kMaxSize);
        return std::nullopt;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("The picture \"{}\" is damaged: {}", label, stbi_failure_reason());
        return std::nullopt;
    }
    PngImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * size_t(h));
    std::memcpy(image.pixels.data(), data, image.pixels.size() * 4);
    stbi_image_free(data);
    return image;
}

std::optional<PngImage> Png::Read(const std::filesystem::path& file) {
    std::optional<std::string> bytes;
    try {
        bytes = save::ReadFileLimited(file, save::SaveFile::kMaxFileSize, file.string());
    } catch (const save::SaveReadError& error) {
        Log::Error("The picture \"{}\" cannot be read: {}", file.string(), error.what());
        return std::nullopt;
    }
    if (!bytes) {
        Log::Error("The picture \"{}\" cannot be read", file.string());
        return std::nullopt;
    }
    return Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                  file.string());
}

} // namespace engine
