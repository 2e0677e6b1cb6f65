/*
 * Converts bytes to Base64 text and back with OpenSSL's block functions, feeding them chunk by
 * chunk because their lengths are ints. Encoding cannot fail on account of its input, while
 * decoding checks the whole text before any of it is decoded. Both size the output ahead of each
 * call and then trim it to what was written.
 */
#include "engine/core/Base64.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <limits>

namespace engine {

namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    if (bytes.empty())
        return out;
    // EVP_EncodeBlock takes an int length; larger inputs go in whole groups of three bytes.
    constexpr size_t kChunk = size_t(std::numeric_limits<int>::max() / 4) * 3;
    // Every started group of three bytes costs four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::string_view chunk = bytes.substr(at, kChunk);
        const size_t start = out.size();
        // The extra byte is for the terminating NUL that EVP_EncodeBlock writes; the resize after
        // the call drops it, so the next chunk starts right behind the text.
        out.resize(start + (chunk.size() + 2) / 3 * 4 + 1);
        const int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                            reinterpret_cast<const unsigned char*>(chunk.data()), int(chunk.size()));
        out.resize(start + size_t(written));
    }
    return out;
}

// On failure `error` is set and nothing is returned; on success `error` is left untouched. Empty
// text is valid and gives empty bytes.
std::optional<std::string> Base64::Decode(std::string_view text, std::string& error) {
    if (text.size() % 4 != 0) {
        error = fmt::format("Base64 text of {} characters is not whole groups of four", text.size());
        return std::nullopt;
    }
    // EVP_DecodeBlock skips surrounding white space and turns padding into zero bytes; checking the
    // text first keeps both from slipping through.
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Only the last two places may hold padding. In "ab=c" the sign at index 2 passes
            // here, and the "c" after it is refused below.
            if (i + 2 < text.size()) {
                error = fmt::format("Base64 padding at character {} is not at the end", i + 1);
                return std::nullopt;
            }
            ++padding;
            continue;
        }
        if (padding > 0) {
            error = fmt::format("Base64 character after padding at character {}", i + 1);
            return std::nullopt;
        }
        if (!InAlphabet(c)) {
            error = fmt::format("Base64 text has a bad character at character {}", i + 1);
            return std::nullopt;
        }
    }
    std::string out;
    if (text.empty())
        return out;
    // A multiple of four, so no group is split between chunks and padding can occur only in the
    // last one.
    constexpr size_t kChunk = size_t(std::numeric_limits<int>::max() / 4) * 4;
    out.reserve(text.size() / 4 * 3);
    for (size_t at = 0; at < text.size(); at += kChunk) {
        const std::string_view chunk = text.substr(at, kChunk);
        const size_t start = out.size();
        out.resize(start + chunk.size() / 4 * 3);
        const int written =
            EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                            reinterpret_cast<const unsigned char*>(chunk.data()), int(chunk.size()));
        if (written < 0) {
            error = "Base64 text could not be decoded";
            return std::nullopt;
        }
        out.resize(start + size_t(written));
    }
    // Padding was decoded as zero bytes: "TQ==" yields three bytes, and dropping two leaves "M".
    out.resize(out.size() - padding);
    return out;
}

} // namespace engine
