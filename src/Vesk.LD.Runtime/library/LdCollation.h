#pragma once
// The one order level and folder names are sorted in, here and in the map designer: the root
// locale's collation, so that every machine sorts a library alike. Digits compare as characters
// ("L10 x" before "L2 x"); names are UTF-8.

#include <string_view>

struct LdCollation {
    LdCollation() = delete;

    // Below zero when `a` sorts first, zero when the collator takes them as equal, above zero else.
    static int Compare(std::string_view a, std::string_view b);
    static bool Less(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }
};
