/*
 * Supplies the version that records are stamped with, converts it to and from JSON, and orders two
 * versions.
 */
#include "game/services/GameProgressVersion.h"

#include "version/Version.h"

#include <stdexcept>
#include <tuple>

BuildVersionNumber GameProgressVersion::Running() {
    if (Version* asset = Version::Instance())
        return asset->GameVersion;
    return Version::FromBuild()->GameVersion;
}

nlohmann::ordered_json GameProgressVersion::ToJson(const BuildVersionNumber& version) {
    return nlohmann::ordered_json{{"Major", version.Major}, {"Minor", version.Minor}, {"Build", version.Build}};
}

BuildVersionNumber GameProgressVersion::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object())
        throw std::runtime_error("a version is not an object");
    BuildVersionNumber version;
    auto part = [&](const char* key, int32_t& out) {
        if (auto it = json.find(key); it != json.end()) {
            // Checked by hand because get<int32_t> would accept a fraction and cut 1.5 down to 1.
            if (!it->is_number_integer())
                throw std::runtime_error(std::string("version part ") + key + " is not an integer");
            out = it->get<int32_t>();
        }
    };
    part("Major", version.Major);
    part("Minor", version.Minor);
    part("Build", version.Build);
    return version;
}

bool GameProgressVersion::IsLower(const BuildVersionNumber& a, const BuildVersionNumber& b) {
    // Tuples compare from the left, so a later part counts only when the earlier ones are equal:
    // 1.9.5 is lower than 1.10.0, and equal versions are not lower than each other.
    return std::tie(a.Major, a.Minor, a.Build) < std::tie(b.Major, b.Minor, b.Build);
}
