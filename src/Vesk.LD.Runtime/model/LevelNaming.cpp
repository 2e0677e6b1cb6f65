#include "Vesk.LD.Runtime/model/LevelNaming.h"

#include <fmt/format.h>

#include <regex>

namespace {

const std::regex& DuplicatePattern() {
    static const std::regex pattern(".+ CP\\d{2}");
    return pattern;
}

const std::regex& CopySuffixPattern() {
    static const std::regex pattern("CP\\d{2}");
    return pattern;
}

const std::regex& TwoDigitsPattern() {
    static const std::regex pattern("\\d{2}");
    return pattern;
}

} // namespace

bool LevelNaming::IsDuplicateName(const std::string& text) {
    return std::regex_search(text, DuplicatePattern());
}

std::string LevelNaming::GetUniqueName(const std::string& text) {
    if (!IsDuplicateName(text))
        return fmt::format(uniqueFormatStr, text, copyStr);
    std::smatch suffix;
    std::regex_search(text, suffix, CopySuffixPattern());
    const std::string matched = suffix.str();
    std::smatch digits;
    std::regex_search(matched, digits, TwoDigitsPattern());
    const int next = std::stoi(digits.str()) + 1;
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
