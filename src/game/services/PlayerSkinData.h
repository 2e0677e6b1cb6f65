/*
 * Holds the pair of chosen skin keys and converts it to and from JSON for the save file. A new
 * record already carries the default keys, and FromJson builds on that, overwriting just what the
 * save provides.
 */
#pragma once
// The skins a save slot has chosen for the cat and the toast, stored under "Player Skin".

#include "engine/save/SaveFile.h"
#include "engine/save/SaveValue.h"

#include <string>

struct PlayerSkinData {
    static constexpr const char* KEY = "Player Skin";
    static constexpr const char* DEFAULT_KITTY = "Duvev Skin 0";
    static constexpr const char* DEFAULT_TOAST = "Toast Skin 0";

    std::string kittySkinKey = DEFAULT_KITTY;
    std::string toastSkinKey = DEFAULT_TOAST;
};

template <>
struct engine::save::SaveRecord<PlayerSkinData> {
    static constexpr std::string_view tag = "PlayerSkinData";
    static Json ToJson(const PlayerSkinData& record) {
        return Json{{"kittySkinKey", record.kittySkinKey}, {"toastSkinKey", record.toastSkinKey}};
    }
    static PlayerSkinData FromJson(const Json& json) {
        PlayerSkinData record;
        // A missing or null member keeps the default key, so older or partial records still load.
        // A value that is not a string makes get throw.
        if (auto it = json.find("kittySkinKey"); it != json.end() && !it->is_null())
            record.kittySkinKey = it->get<std::string>();
        if (auto it = json.find("toastSkinKey"); it != json.end() && !it->is_null())
            record.toastSkinKey = it->get<std::string>();
        return record;
    }
};
