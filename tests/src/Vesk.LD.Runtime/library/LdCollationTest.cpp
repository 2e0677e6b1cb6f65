// The library's name order: the root locale's collator, the same on every machine, with digits
// compared as characters, and bytes that are not UTF-8 still ordered without a crash.

#include "Vesk.LD.Runtime/library/LdCollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(LdCollationTest, TheRootLocalesOrder) {
    struct Case {
        std::string first, second;
    };
    for (const Case& c : {Case{"a", "b"}, Case{"b", "B"}, Case{"B", "\xc3\xa9"}, Case{"\xc3\xa9", "z"},
                          Case{"L10 x", "L2 x"}, Case{"Cave", "Cave CP01"}}) {
        SCOPED_TRACE(c.first + " < " + c.second);
        EXPECT_LT(LdCollation::Compare(c.first, c.second), 0);
        EXPECT_GT(LdCollation::Compare(c.second, c.first), 0);
    }
    EXPECT_EQ(LdCollation::Compare("Same", "Same"), 0);
    std::vector<std::string> names{"z", "\xc3\xa9", "B", "b", "a"};
    std::sort(names.begin(), names.end(),
              [](const auto& x, const auto& y) { return LdCollation::Less(x, y); });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "B", "\xc3\xa9", "z"}));
    // Broken UTF-8 compares, as replacement characters, rather than failing.
    EXPECT_NE(LdCollation::Compare("\xff\xfe", "a"), 0);
}

} // namespace
