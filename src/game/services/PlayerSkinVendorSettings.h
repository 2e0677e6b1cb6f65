#pragma once
// The skin vendor's asset: the table of move codes that gift skins, the item bundles of skins, the
// glyphs that show a code, and the authoring helpers that make and print codes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct Template;
}

struct SkinKeyCode {
    std::string key;
    std::string code;
    std::string desc;
};

struct SkinBundleCodes {
    std::string bundleKey;
    std::vector<std::string> skinKeys;

    bool IsNull() const { return bundleKey.empty() || skinKeys.empty(); }
};

class PlayerSkinVendorSettings {
public:
    static constexpr const char* kResourcePath = "Player Skin/SkinVendorSettings";
    static constexpr const char* kBundleModelPath = "Player Skin/Models/Bundle Model 1";
    static constexpr int GenerateCodeCount = 12;
    static constexpr int GenerateBitCount = 3;
    // Each move in its three forms: a Chinese character, an arrow emoji, a letter.
    static constexpr const char* JUMP_ZH = "跳";
    static constexpr const char* JUMP_ARROW = "\u2B06\uFE0F";
    static constexpr const char* JUMP_LETTER = "J";
    static constexpr const char* LEFT_ZH = "左";
    static constexpr const char* LEFT_ARROW = "\u2B05\uFE0F";
    static constexpr const char* LEFT_LETTER = "L";
    static constexpr const char* RIGHT_ZH = "右";
    static constexpr const char* RIGHT_ARROW = "\u27A1\uFE0F";
    static constexpr const char* RIGHT_LETTER = "R";

    std::vector<SkinKeyCode> keyCodes;
    std::vector<SkinBundleCodes> bundleCodes;

    // The registered asset, or none.
    static std::shared_ptr<PlayerSkinVendorSettings> GetSettings();
    // The key of the first entry whose code is exactly the entered one; none otherwise. Logs either way.
    std::optional<std::string> CheckMatch(const std::string& code) const;
    // The first bundle of that key, else an empty row.
    SkinBundleCodes GetBundleCode(const std::string& itemKey) const;
    static std::shared_ptr<engine::Template> GetBundleModelPrefab();
    // Authoring: twelve moves drawn from the run's generator.
    std::string GenerateRawCode() const;
    // Authoring: logs every entry with its code in the three glyph forms.
    void PrintAllCodes() const;
    // The text `PrintAllCodes` logs.
    std::string AllCodesText() const;

    static std::shared_ptr<PlayerSkinVendorSettings> Parse(std::string_view text, const std::string& label);
    static void RegisterShipped();
};
