/*
 * Provides what the cat's and the toast's skin assets share: reading the common members, taking
 * the number out of a key and registering the folder. Both kinds lie in one folder, and
 * RegisterShipped tells them apart by name to choose the parser. Problems in a document are thrown
 * while reading and reported through LogMismatch by the ParseAs template in the header.
 */
#include "game/services/PlayerSkinSettings.h"

#include "engine/core/StaticReset.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/SettingsAsset.h"
#include "game/services/ToastSkinSettings.h"

#include <charconv>
#include <stdexcept>

namespace {

const bool kRegistered = (PlayerSkinSettings::RegisterShipped(),
                          engine::StaticReset::Register(&PlayerSkinSettings::RegisterShipped));

} // namespace

std::optional<nlohmann::json> PlayerSkinSettings::ParseDocument(std::string_view text,
                                                                const std::string& label) {
    return SettingsAsset::ParseObject(text, label);
}

void PlayerSkinSettings::LogMismatch(const std::string& label, const char* why) {
    engine::Log::Error("Settings asset \"{}\" does not fit a skin: {}", label, why);
}

void PlayerSkinSettings::VectorField(const nlohmann::json& doc, const char* name, engine::Vector3& out) {
    auto it = doc.find(name);
    // An absent member leaves the caller's value as it was, whereas an explicit null counts as a
    // wrong type and throws.
    if (it == doc.end())
        return;
    if (!it->is_object())
        throw std::runtime_error(std::string(name) + " is not an object {x, y, z}");
    SettingsAsset::Field(*it, "x", out.x);
    SettingsAsset::Field(*it, "y", out.y);
    SettingsAsset::Field(*it, "z", out.z);
}

// Fills this object in place, so if it throws, the members read before stay changed; ParseAs then
// drops the whole skin.
void PlayerSkinSettings::ReadBase(const nlohmann::json& doc) {
    (void)kRegistered;
    SettingsAsset::Field(doc, "key", key);
    SettingsAsset::Field(doc, "nameLang", nameLang);
    SettingsAsset::Field(doc, "descLang", descLang);
    SettingsAsset::Field(doc, "mainSprite", mainSprite);
    SettingsAsset::Field(doc, "unlockDialogKey", unlockDialogKey);
    SettingsAsset::Field(doc, "countToProgress", countToProgress);
    SettingsAsset::Field(doc, "dontShowLockInShop", dontShowLockInShop);
    SettingsAsset::Field(doc, "version", version);
}

// "Duvev Skin 12" gives 12, and "Skin 3b7" gives 3 because the run ends at the letter. A minus
// sign is not a digit, so "Skin -5" gives 5.
std::optional<int32_t> PlayerSkinSettings::KeyNumber(std::string_view key) {
    size_t start = 0;
    while (start < key.size() && !(key[start] >= '0' && key[start] <= '9'))
        ++start;
    if (start == key.size())
        return std::nullopt;
    size_t end = start;
    while (end < key.size() && key[end] >= '0' && key[end] <= '9')
        ++end;
    int32_t number = 0;
    auto [ptr, ec] = std::from_chars(key.data() + start, key.data() + end, number);
    // from_chars reports a run beyond the range of int32_t, such as 2147483648, as an error, and
    // the key then counts as having no number.
    if (ec != std::errc() || ptr != key.data() + end)
        return std::nullopt;
    return number;
}

void PlayerSkinSettings::RegisterShipped() {
    // Must come before both registrations: between them it would remove the cats again.
    engine::Resources::UnregisterFolder(kFolder);
    SettingsAsset::RegisterFolder<KittySkinSettings>(
        kFolder, [](const std::string& name) -> SettingsAsset::Parser<KittySkinSettings> {
            // The two selectors test opposite conditions, so each name gets a parser from exactly
            // one of them. A name without the cat's prefix goes to the toast parser, whatever else
            // it contains.
            return name.find(KITTY_KEY_PREFIX) != std::string::npos ? &KittySkinSettings::Parse : nullptr;
        });
    SettingsAsset::RegisterFolder<ToastSkinSettings>(
        kFolder, [](const std::string& name) -> SettingsAsset::Parser<ToastSkinSettings> {
            return name.find(KITTY_KEY_PREFIX) == std::string::npos ? &ToastSkinSettings::Parse : nullptr;
        });
}
