/*
 * Loads the skin vendor's table and looks codes and bundles up in it. Parse fills two lists from
 * the JSON text, one pairing codes with skin keys and one pairing bundles with their skins, and
 * the lookups scan them in order. Other methods make a random code and write the known codes out
 * as readable text. The table is registered as a single resource during static initialisation, and
 * GetSettings fetches it from there.
 */
#include "game/services/PlayerSkinVendorSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/math/Random.h"
#include "game/services/SettingsAsset.h"

#include <stdexcept>

namespace {

const bool kRegistered = (PlayerSkinVendorSettings::RegisterShipped(),
                          engine::StaticReset::Register(&PlayerSkinVendorSettings::RegisterShipped));

// The code with each move as its glyph and a blank after every fourth character.
std::string Glyphs(const std::string& code, const char* jump, const char* left, const char* right) {
    std::string text;
    for (size_t i = 0; i < code.size(); ++i) {
        // The digits 0, 1 and 2 stand for jump, left and right; any other character is copied
        // unchanged.
        switch (code[i]) {
        case '0':
            text += jump;
            break;
        case '1':
            text += left;
            break;
        case '2':
            text += right;
            break;
        default:
            text += code[i];
        }
        // Groups are counted by position in the code, not by the length of the text, because a
        // glyph may take several bytes. "01201" becomes jump, left, right, jump, a blank, left; a
        // code of exactly four characters ends with a blank.
        if ((i + 1) % 4 == 0)
            text += ' ';
    }
    return text;
}

} // namespace

std::shared_ptr<PlayerSkinVendorSettings> PlayerSkinVendorSettings::GetSettings() {
    (void)kRegistered;
    // Checking first turns a missing resource into a null result, which callers have to handle.
    return engine::Resources::Exists(kResourcePath)
               ? engine::Resources::Load<PlayerSkinVendorSettings>(kResourcePath)
               : nullptr;
}

std::optional<std::string> PlayerSkinVendorSettings::CheckMatch(const std::string& code) const {
    // The whole code must be equal, so a prefix or a longer input does not match. If two entries
    // share a code, the earlier one wins.
    for (const SkinKeyCode& entry : keyCodes)
        if (entry.code == code) {
            engine::Log::Info("Match: {}", entry.key);
            return entry.key;
        }
    engine::Log::Info("Not Match: {}", code);
    return std::nullopt;
}

SkinBundleCodes PlayerSkinVendorSettings::GetBundleCode(const std::string& itemKey) const {
    // Hands back a copy, so changes to it do not reach the table. An unknown key gives a default
    // bundle, not an error.
    for (const SkinBundleCodes& bundle : bundleCodes)
        if (bundle.bundleKey == itemKey)
            return bundle;
    return {};
}

std::shared_ptr<engine::Template> PlayerSkinVendorSettings::GetBundleModelPrefab() {
    return engine::Template::Load(kBundleModelPath);
}

std::string PlayerSkinVendorSettings::GenerateRawCode() const {
    std::string code;
    // Each draw is added to the character '0', so a draw of 2 becomes '2'. This yields a decimal
    // digit only for draws from 0 to 9. The result is not compared with keyCodes, so it may equal
    // a code already in the table.
    for (int i = 0; i < GenerateCodeCount; ++i)
        code += static_cast<char>('0' + engine::Random::Range(0, GenerateBitCount));
    return code;
}

std::string PlayerSkinVendorSettings::AllCodesText() const {
    std::string text;
    // Each entry gives its description, key and raw code, then the same code in three notations,
    // followed by blank lines that set it apart from the next.
    for (const SkinKeyCode& entry : keyCodes) {
        text += entry.desc + "\n" + entry.key + "\n" + entry.code + "\n";
        text += Glyphs(entry.code, JUMP_ZH, LEFT_ZH, RIGHT_ZH) + "\n";
        text += Glyphs(entry.code, JUMP_ARROW, LEFT_ARROW, RIGHT_ARROW) + "\n";
        text += Glyphs(entry.code, JUMP_LETTER, LEFT_LETTER, RIGHT_LETTER) + "\n";
        text += "\n\n\n";
    }
    return text;
}

void PlayerSkinVendorSettings::PrintAllCodes() const {
    engine::Log::Info("{}", AllCodesText());
}

std::shared_ptr<PlayerSkinVendorSettings> PlayerSkinVendorSettings::Parse(std::string_view text,
                                                                          const std::string& label) {
    auto doc = SettingsAsset::ParseObject(text, label);
    if (!doc)
        return nullptr;
    auto settings = std::make_shared<PlayerSkinVendorSettings>();
    try {
        // An absent list stays empty. A list that is present must be an array: even null makes
        // get_ref throw and so rejects the table.
        if (auto it = doc->find("keyCodes"); it != doc->end())
            for (const nlohmann::json& item : it->get_ref<const nlohmann::json::array_t&>()) {
                // One bad entry gives up the whole table, since the catch lies outside both loops
                // and the partly filled settings are dropped.
                if (!item.is_object())
                    throw std::runtime_error("a key code is not an object");
                SkinKeyCode entry;
                SettingsAsset::Field(item, "key", entry.key);
                SettingsAsset::Field(item, "code", entry.code);
                SettingsAsset::Field(item, "desc", entry.desc);
                settings->keyCodes.push_back(std::move(entry));
            }
        // Bundles are read independently of the codes; their skinKeys are not checked against the
        // keys in keyCodes.
        if (auto it = doc->find("bundleCodes"); it != doc->end())
            for (const nlohmann::json& item : it->get_ref<const nlohmann::json::array_t&>()) {
                if (!item.is_object())
                    throw std::runtime_error("a bundle is not an object");
                SkinBundleCodes bundle;
                SettingsAsset::Field(item, "bundleKey", bundle.bundleKey);
                SettingsAsset::Field(item, "skinKeys", bundle.skinKeys);
                settings->bundleCodes.push_back(std::move(bundle));
            }
    } catch (const std::exception& error) {
        engine::Log::Error("Settings asset \"{}\" does not fit the skin vendor's table: {}", label,
                           error.what());
        return nullptr;
    }
    return settings;
}

void PlayerSkinVendorSettings::RegisterShipped() {
    // The table is one file, so it is registered under its exact path, with Parse as its reader,
    // instead of by folder. The static reset calls this again.
    SettingsAsset::RegisterFile<PlayerSkinVendorSettings>(kResourcePath, &PlayerSkinVendorSettings::Parse);
}
