#pragma once
// The base of the cat's and the toast's skin assets: key, wardrobe texts and picture, the dialog of
// its collection, and whether it counts toward the completion.

#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PlayerSkinSettings {
public:
    static constexpr const char* kFolder = "Player Skin/Settings";
    static constexpr const char* KITTY_KEY_PREFIX = "Duvev Skin";
    static constexpr const char* TOAST_KEY_PREFIX = "Toast Skin";

    virtual ~PlayerSkinSettings() = default;

    std::string key;
    std::string nameLang;
    std::string descLang;
    std::string mainSprite;
    std::string unlockDialogKey;
    bool countToProgress = false;
    bool dontShowLockInShop = false;
    int32_t version = 0;

    // The number in a skin key: its first run of decimal digits; none without one or beyond int.
    static std::optional<int32_t> KeyNumber(std::string_view key);

    // Registers every shipped skin of the folder by its name (again after a test put others there).
    static void RegisterShipped();

    // Reads the base's members; throws on a member of the wrong type.
    void ReadBase(const nlohmann::json& doc);
    // A member {x, y, z} when present; throws when it is something else.
    static void VectorField(const nlohmann::json& doc, const char* name, engine::Vector3& out);

    // The skin read by `readRest` (which reads the base too), or none with one error naming the label.
    template <class T, class ReadRest>
    static std::shared_ptr<T> ParseAs(std::string_view text, const std::string& label, ReadRest readRest) {
        auto doc = ParseDocument(text, label);
        if (!doc)
            return nullptr;
        auto skin = std::make_shared<T>();
        try {
            readRest(*doc, *skin);
        } catch (const std::exception& error) {
            LogMismatch(label, error.what());
            return nullptr;
        }
        return skin;
    }

private:
    static std::optional<nlohmann::json> ParseDocument(std::string_view text, const std::string& label);
    static void LogMismatch(const std::string& label, const char* why);
};
