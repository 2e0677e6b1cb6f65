#pragma once
// The build version that progress and world-map records are stamped with: the running build's
// numbers, their stored form {"Major", "Minor", "Build"} and the part-by-part order.

#include "version/BuildVersionNumber.h"

#include <nlohmann/json.hpp>

class GameProgressVersion {
public:
    // The version asset's game version once it is enabled, else this build's own numbers.
    static BuildVersionNumber Running();
    static nlohmann::ordered_json ToJson(const BuildVersionNumber& version);
    // Missing parts read as 0; a part that is not an integer throws.
    static BuildVersionNumber FromJson(const nlohmann::ordered_json& json);
    static bool IsLower(const BuildVersionNumber& a, const BuildVersionNumber& b);
};
