#include "engine/text/ShownName.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ShownNameTest, LongNamesAreCutAtTwoHundredCharactersWithTheirLength) {
    EXPECT_EQ(ShownName(""), "");
    EXPECT_EQ(ShownName(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(ShownName(std::string(100000, 'a')), std::string(200, 'a').append("… (100000 characters)"));
    // Counted and cut by code point: 200 two-byte letters are whole, and no letter is split.
    std::string greek;
    for (int i = 0; i < 200; ++i)
        greek += "λ";
    EXPECT_EQ(ShownName(greek), greek);
    EXPECT_EQ(ShownName(greek + "λλ"), greek + "… (202 characters)");
    EXPECT_EQ(ShownName(std::string(199, 'a').append("λλ")),
              std::string(199, 'a').append("λ… (201 characters)"));
}

} // namespace
} // namespace engine
