/*
 * Turns the values in BuildInfo into a settings asset and answers version queries from the
 * registered one. Static initialisation registers the factory under the resource path; LoadAtStart
 * then loads the asset and calls OnEnable, which registers it, builds the version texts and logs
 * the banner. The static getters read that instance and have fallback answers while there is none.
 */
#include "version/Version.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "version/BuildInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

std::shared_ptr<Version> Version::instance;

namespace {

constexpr const char* kNoAsset = "no version asset found";

// OnEnable returns early while an instance is set, so it has to be cleared before another asset
// can register.
const bool kReset = engine::StaticReset::Register([] { Version::instance = nullptr; });

// The bool exists only to make the registration run during static initialisation, before
// LoadAtStart asks for the path.
const bool kRegistered = [] {
    engine::Resources::Register<Version>(Version::kResourcePath, [] { return Version::FromBuild(); });
    return true;
}();

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

BuildVersionNumber Numbers(const BuildInfo::Numbers& numbers) {
    BuildVersionNumber version;
    version.Major = numbers.major;
    version.Minor = numbers.minor;
    version.Build = numbers.build;
    return version;
}

} // namespace

std::shared_ptr<Version> Version::FromBuild() {
    auto asset = std::make_shared<Version>();
    asset->GameVersion = Numbers(BuildInfo::kGameVersion);
    asset->extraVersions = std::vector<ExtraVersionNumber>{
        {BuildInfo::kLevelFormatName, Numbers(BuildInfo::kLevelFormatVersion)}};
    asset->GitHash = BuildInfo::kGitHash;
    asset->BuildTimestamp = BuildInfo::kBuildTimestamp;
    return asset;
}

void Version::LoadAtStart() {
    if (auto asset = engine::Resources::Load<Version>(kResourcePath))
        asset->OnEnable();
}

std::string Version::GetGameVersion(VersionDeliniator separator) {
    return instance ? instance->GameVersion.Version(separator) : kNoAsset;
}

// The pointer leads into the asset's own vector, so it is valid only while the asset lives and
// that vector is not changed. With two equal names the first wins.
const BuildVersionNumber* Version::GetExtraVersion(const std::string& name) {
    if (!instance || !instance->extraVersions)
        return nullptr;
    const std::string wanted = Lower(name);
    for (const ExtraVersionNumber& extra : *instance->extraVersions)
        if (Lower(extra.VersionName) == wanted)
            return &extra.Version;
    return nullptr;
}

// Failures come back as readable text instead of an error, so a label can show them directly.
std::string Version::GetExtraVersion(const std::string& name, VersionDeliniator separator) {
    if (!instance)
        return kNoAsset;
    const BuildVersionNumber* extra = GetExtraVersion(name);
    return extra ? extra->Version(separator) : name + " is not a valid version";
}

// Logs one message of two lines, first as "name => version" pairs and then joined with " + ". The
// version texts are empty until Initialize has run.
void Version::Print() const {
    const std::string product = engine::Application::productName();
    const std::string game = GameVersion.ToString();
    std::string message = fmt::format("Valid build {0} => {1}", product, game);
    if (extraVersions)
        for (const ExtraVersionNumber& extra : *extraVersions)
            message += fmt::format(",  {0} => {1}", extra.VersionName, extra.Version.ToString());
    message += fmt::format("\n{0} {1}", product, game);
    if (extraVersions)
        for (const ExtraVersionNumber& extra : *extraVersions)
            message += fmt::format(" + {0} {1}", extra.VersionName, extra.Version.ToString());
    engine::Log::Info("{}", message);
}

void Version::CheckIncrementBuildNumber() {
    if (!enableAutoIncrement)
        return;
    // Only the numbers go up; the stored texts stay as Initialize last built them. The extra
    // versions follow only when both switches are on.
    ++GameVersion.Build;
    if (enableExtraVersionAutoIncrement && extraVersions)
        for (ExtraVersionNumber& extra : *extraVersions)
            ++extra.Version.Build;
}

std::string Version::Banner() const {
    const std::string rule(26, '-');
    return rule + "\n-- " + engine::Application::productName() + "\n" + rule + "\n" +
           fmt::format("-- Version: {}\n", GameVersion.Version(VersionDeliniator::Dot)) +
           "-- Commit: " + GitHash + "\n-- Built: " + BuildTimestamp + "\n" + rule;
}

void Version::OnEnable() {
    if (instance)
        return;
    // shared_from_this needs the asset to be owned by a shared_ptr already, as the one from
    // FromBuild is.
    instance = shared_from_this();
    // Has to come before the banner, which reads the stored dotted text.
    GameVersion.Initialize();
    if (extraVersions)
        for (ExtraVersionNumber& extra : *extraVersions)
            extra.Version.Initialize();
    // The engine's log has no stack traces to switch off around the banner.
    engine::Log::Info("{}", Banner());
}

void Version::OnDisable() {
    // Another asset that is disabled leaves the registered one in place.
    if (instance.get() == this)
        instance = nullptr;
}
