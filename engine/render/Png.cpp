#include "engine/render/Png.h"

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"

#include <zlib.h>

#include <array>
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

void AppendBig32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void AppendChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data) {
    AppendBig32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    AppendBig32(out, uint32_t(crc));
}

// Every row is filtered "Up" (the first, which has nothing above, "Sub"): the editor's pictures are
// flat colours and straight lines, whose rows mostly repeat the one above, so a filtered row is
// mostly zeros. Trying all five filters per row, as general encoders do, costs more than it saves
// here, and deflate's run-length strategy at its fastest level packs the zeros about as well as its
// full search, at a fraction of its time.
std::vector<uint8_t> FilterRows(int width, int height, const uint8_t* pixels, int channels) {
    const size_t stride = size_t(width) * size_t(channels);
    std::vector<uint8_t> filtered((stride + 1) * size_t(height));
    uint8_t* out = filtered.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + stride * size_t(y);
        if (y == 0) {
            *out++ = 1;
            for (size_t i = 0; i < stride; ++i)
                *out++ = uint8_t(row[i] - (i >= size_t(channels) ? row[i - size_t(channels)] : 0));
            continue;
        }
        const uint8_t* above = row - stride;
        *out++ = 2;
        for (size_t i = 0; i < stride; ++i)
            *out++ = uint8_t(row[i] - above[i]);
    }
    return filtered;
}

std::vector<uint8_t> EncodeRows(int width, int height, const uint8_t* pixels, int channels) {
    // zlib counts its input in 32 bits; a picture that large could not be read back anyway.
    if ((size_t(width) * size_t(channels) + 1) * size_t(height) > std::numeric_limits<uInt>::max())
        return {};
    const std::vector<uint8_t> filtered = FilterRows(width, height, pixels, channels);
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    std::vector<uint8_t> compressed(deflateBound(&stream, uLong(filtered.size())));
    stream.next_in = const_cast<Bytef*>(filtered.data());
    stream.avail_in = uInt(filtered.size());
    stream.next_out = compressed.data();
    stream.avail_out = uInt(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {};

    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    out.reserve(compressed.size() + 64);
    std::vector<uint8_t> header;
    AppendBig32(header, uint32_t(width));
    AppendBig32(header, uint32_t(height));
    // 8 bits per channel, colour type 2 (RGB) or 6 (RGBA), deflate, adaptive filtering, no interlace.
    const std::array<uint8_t, 5> rest = {8, uint8_t(channels == 3 ? 2 : 6), 0, 0, 0};
    header.insert(header.end(), rest.begin(), rest.end());
    AppendChunk(out, "IHDR", header);
    AppendChunk(out, "IDAT", compressed);
    AppendChunk(out, "IEND", {});
    return out;
}

} // namespace

std::vector<uint8_t> Png::Encode(int width, int height, std::span<const Color32> pixels, bool opaque) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return {};
    if (opaque) {
        std::vector<uint8_t> rgb(pixels.size() * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgb[i * 3] = pixels[i].r;
            rgb[i * 3 + 1] = pixels[i].g;
            rgb[i * 3 + 2] = pixels[i].b;
        }
        return EncodeRows(width, height, rgb.data(), 3);
    }
    return EncodeRows(width, height, reinterpret_cast<const uint8_t*>(pixels.data()), 4);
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
