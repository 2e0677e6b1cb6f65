/*
 * Reads settings files as text or as checked JSON objects, and lists the names a folder offers for
 * registration.
 */
#include "game/services/SettingsAsset.h"

#include <algorithm>

namespace fs = std::filesystem;

std::optional<std::string> SettingsAsset::ReadText(const std::string& relative) {
    return engine::Resources::ReadContentText("settings/" + relative);
}

std::optional<nlohmann::json> SettingsAsset::ParseObject(std::string_view text, const std::string& label) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Settings asset \"{}\" is not a JSON object", label);
        return std::nullopt;
    }
    return doc;
}

void SettingsAsset::Field(const nlohmann::json& object, const char* key, std::optional<std::string>& out) {
    auto it = object.find(key);
    if (it == object.end())
        return;
    // Null clears a value that `out` already held, whereas a missing key keeps it; a number or
    // other non-string throws.
    if (it->is_null())
        out.reset();
    else
        out = it->get<std::string>();
}

std::vector<std::string> SettingsAsset::FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path dir = engine::Resources::ContentPath("settings/" + folder);
    // The error code replaces exceptions: a missing folder skips the loop, and a failure while
    // advancing ends it with the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            names.push_back(it->path().stem().string());
    // Directory order is unspecified; sorting gives the same registration order everywhere.
    std::sort(names.begin(), names.end());
    return names;
}
