#pragma once
// A version number Major.Minor.Build with its texts, and a named extra version of the build.

#include <cstdint>
#include <map>
#include <string>

enum class VersionDeliniator { Dot = 0, Underscore = 1 };

class BuildVersionNumber {
public:
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Build = 0;
    // Built by Initialize.
    std::map<VersionDeliniator, std::string> version;

    void Initialize();
    // Empty before Initialize.
    std::string Version(VersionDeliniator separator) const;
    std::string ToString() const { return Version(VersionDeliniator::Dot); }
    std::string ToShortString() const;
    std::string ToSimpleString() const;
};

struct ExtraVersionNumber {
    std::string VersionName;
    BuildVersionNumber Version;
};
