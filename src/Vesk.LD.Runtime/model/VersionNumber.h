#pragma once
// A level-format version (Major, Minor, Build), compared part by part; stamped into every saved
// level and into the progress records.

#include "engine/save/SaveValue.h"

#include <cstdint>
#include <string>

class BuildVersionNumber;
class LevelDataReader;

struct VersionNumber {
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Build = 0;

    VersionNumber() = default;
    VersionNumber(int32_t major, int32_t minor, int32_t build) : Major(major), Minor(minor), Build(build) {}
    explicit VersionNumber(const BuildVersionNumber& number);

    bool IsEmpty() const { return Major == 0 && Minor == 0 && Build == 0; }
    std::string ToString() const;
    bool IsLowerThan(int32_t major, int32_t minor, int32_t build) const {
        return *this < VersionNumber(major, minor, build);
    }

    friend bool operator<(const VersionNumber& x, const VersionNumber& y) {
        if (x.Major != y.Major)
            return x.Major < y.Major;
        if (x.Minor != y.Minor)
            return x.Minor < y.Minor;
        return x.Build < y.Build;
    }
    friend bool operator>(const VersionNumber& x, const VersionNumber& y) { return y < x; }
    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
};

template <>
struct engine::save::SaveRecord<VersionNumber> {
    static constexpr std::string_view tag = "VersionNumber";
    static Json ToJson(const VersionNumber& value);
    // Members are matched by name in file order; unknown ones are skipped, missing ones stay 0.
    static VersionNumber FromJson(const Json& json);
    static VersionNumber Read(const LevelDataReader& reader);
};
