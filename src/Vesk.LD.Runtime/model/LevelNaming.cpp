#include "Vesk.LD.Runtime/model/LevelNaming.h"

#include <fmt/format.h>

#include <regex>

namespace {

// Scanners rather than regular expressions: names come from files and folders with no length bound,
// and the standard library's matcher recurses once per character.

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool CopySuffixAt(const std::string& text, size_t at) {
    return text.compare(at, 2, "CP") == 0 && at + 4 <= text.size() && IsDigit(text[at + 2]) &&
           IsDigit(text[at + 3]);
}

} // namespace

bool LevelNaming::IsDuplicateName(const std::string& text) {
    // Some character of the same line, a blank, then the suffix.
    for (size_t at = text.find(" CP", 1); at != std::string::npos; at = text.find(" CP", at + 1)) {
        if (!IsLineEnd(text[at - 1]) && CopySuffixAt(text, at + 1))
            return true;
    }
    return false;
}

std::string LevelNaming::GetUniqueName(const std::string& text) {
    if (!IsDuplicateName(text))
        return fmt::format(uniqueFormatStr, text, copyStr);
    // The first suffix anywhere, which need not be the one that made the name a copy name.
    size_t first = text.find("CP");
    while (!CopySuffixAt(text, first))
        first = text.find("CP", first + 1);
    const std::string matched = text.substr(first, 4);
    const int next = (matched[2] - '0') * 10 + (matched[3] - '0') + 1;
    const std::string replacement = fmt::format(copyFormatStr, copyStr, next);
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(matched); at != std::string::npos; at = text.find(matched, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + matched.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}
