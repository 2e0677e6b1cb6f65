#include "engine/core/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Base64, KnownVectorsRoundTrip) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        std::string error;
        auto decoded = Base64::Decode(text, error);
        ASSERT_TRUE(decoded) << text << ": " << error;
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, EveryByteValueSurvives) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    bytes += std::string("\0\0", 2);
    std::string error;
    auto decoded = Base64::Decode(Base64::Encode(bytes), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, bytes);
}

TEST(Base64, RejectsBadCharactersAndPadding) {
    const char* cases[] = {
        "Zg=",      // not whole groups of four
        "Zm9v\n",   // white space that the decoder would skip
        " Zm9",     // leading white space
        "Zm9-",     // URL-safe alphabet
        "Zm\x80v",  // a byte outside ASCII
        "=Zg=",     // padding at the front
        "Z===",     // three padding characters
        "Zg=a",     // a character after padding
        "Zm9v====", // a whole group of padding
        "Zg==Zm9v", // padding in the middle
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(Base64::Decode(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
} // namespace engine
