#pragma once
// The build's version settings asset: the game version, the named extra versions (among them the
// level format, "Vesk LD"), the commit and the build time. The first asset enabled registers
// itself and logs the banner once.

#include "version/BuildVersionNumber.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Version : public std::enable_shared_from_this<Version> {
public:
    static constexpr const char* kResourcePath = "Settings/Version";

    BuildVersionNumber GameVersion;
    std::optional<std::vector<ExtraVersionNumber>> extraVersions;
    std::string GitHash;
    std::string BuildTimestamp;
    bool enableAutoIncrement = true;
    bool enableExtraVersionAutoIncrement = true;
    bool enableGitHash = true;

    // The values this build was made with.
    static std::shared_ptr<Version> FromBuild();
    // Loads the asset by its resource path and enables it; the program does this before its first scene.
    static void LoadAtStart();

    static Version* Instance() { return instance.get(); }
    static std::string GetGameVersion(VersionDeliniator separator = VersionDeliniator::Dot);
    // Names compare lower-cased; null when there is none or no asset is registered.
    static const BuildVersionNumber* GetExtraVersion(const std::string& name);
    static std::string GetExtraVersion(const std::string& name, VersionDeliniator separator);

    void Print() const;
    void CheckIncrementBuildNumber();
    std::string Banner() const;

    void OnEnable();
    void OnDisable();

    static std::shared_ptr<Version> instance;
};
