#pragma once
// Copy names of levels: "Cave" → "Cave CP01" → "Cave CP02"; the library repeats it until the name
// is free.

#include <string>

struct LevelNaming {
    LevelNaming() = delete;

    static constexpr const char* copyStr = "CP";
    static constexpr const char* copyFormatStr = "{0}{1:02}";
    static constexpr const char* uniqueFormatStr = "{0} {1}01";

    // Some text, a blank, "CP" and two digits, anywhere in the text.
    static bool IsDuplicateName(const std::string& text);
    // A copy name gets its first "CP" and two digits counted up (every occurrence of that suffix is
    // replaced); any other name gets " CP01".
    static std::string GetUniqueName(const std::string& text);
};
