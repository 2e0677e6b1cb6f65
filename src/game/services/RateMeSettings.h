#pragma once
// The rate-me prompt's settings asset, the resource "Publisher/Rate Me Settings": the minutes of play
// before the prompt and the publisher's help page; overridden by
// content/settings/Publisher/Rate Me Settings.json.

#include <memory>
#include <string>
#include <string_view>

struct RateMeSettings {
    static constexpr const char* kResourcePath = "Publisher/Rate Me Settings";
    static constexpr const char* kContentFile = "settings/Publisher/Rate Me Settings.json";

    // Not read by this system.
    std::string IOSAppID;
    std::string GooglePlayBundleID;
    // Minutes of game time before the prompt; 0 or less: no prompt.
    float ShowRateMeAfterMinutes = 10;
    // Where "Contact Us" sends the player.
    std::string helpPageUrl = "https://www.example.com/help";

    // The asset read from its file's JSON: unknown keys are ignored, a damaged file or a value of the
    // wrong type keeps the defaults with one logged error.
    static RateMeSettings Parse(std::string_view json, const std::string& label);
    // The registered asset.
    static std::shared_ptr<RateMeSettings> Load();
};
