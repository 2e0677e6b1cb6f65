#pragma once
// The values the build writes into its own source on every build: the version numbers (from
// src/version/VersionNumbers.cmake), the commit and the build time.

class BuildInfo {
public:
    struct Numbers {
        int major;
        int minor;
        int build;
    };

    static const Numbers kGameVersion;
    // The extra version that saved levels are stamped with.
    static const char* const kLevelFormatName;
    static const Numbers kLevelFormatVersion;
    // `git rev-parse --short=8 HEAD` at build time, or "unknown" outside a checkout.
    static const char* const kGitHash;
    // UTC, "yyyy-MM-dd HH:mm:ss" (SOURCE_DATE_EPOCH when set).
    static const char* const kBuildTimestamp;
};
