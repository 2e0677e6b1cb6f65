/*
 * Formats a version number for display. Initialize stores the dotted and underscored texts, which
 * do not follow later changes to the numbers; the short and simple forms are built on each call.
 */
#include "version/BuildVersionNumber.h"

#include <fmt/format.h>

void BuildVersionNumber::Initialize() {
    version[VersionDeliniator::Dot] = fmt::format("{}.{}.{}", Major, Minor, Build);
    version[VersionDeliniator::Underscore] = fmt::format("{}_{}_{}", Major, Minor, Build);
}

std::string BuildVersionNumber::Version(VersionDeliniator separator) const {
    auto it = version.find(separator);
    return it == version.end() ? std::string() : it->second;
}

std::string BuildVersionNumber::ToShortString() const {
    return fmt::format("{}.{}", Major, Minor);
}

std::string BuildVersionNumber::ToSimpleString() const {
    // 1, 4 and 27 give "1.4 (27)".
    return fmt::format("{}.{} ({})", Major, Minor, Build);
}
