/*
 * Supplies the settings through the resource system: a loader is registered during static
 * initialization, and Load asks for the asset by its path. The loader reads the content file and
 * passes its text to Parse. Failures end in an object holding the defaults, so the loader itself
 * does not return null.
 */
#include "game/services/RateMeSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveReadError.h"

#include <nlohmann/json.hpp>

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

// A read error is logged and leaves the text unset. An unset text without an error also gives the
// defaults, but with no log line.
std::shared_ptr<RateMeSettings> ReadContentFile() {
    const auto file = engine::Resources::ContentPath(RateMeSettings::kContentFile);
    std::optional<std::string> text;
    try {
        text = engine::save::ReadFileLimited(file, kMaxFileBytes, file.string());
    } catch (const engine::save::SaveReadError& e) {
        engine::Log::Error("The rate-me settings cannot be read ({}); the defaults are used", e.what());
    }
    if (!text)
        return std::make_shared<RateMeSettings>();
    return std::make_shared<RateMeSettings>(RateMeSettings::Parse(*text, file.string()));
}

void RegisterAsset() {
    engine::Resources::Register<RateMeSettings>(RateMeSettings::kResourcePath, ReadContentFile);
}

// The comma operator registers the asset first, then hooks the same registration into the static
// reset.
const bool kRegistered = (RegisterAsset(), engine::StaticReset::Register(RegisterAsset));

} // namespace

RateMeSettings RateMeSettings::Parse(std::string_view json, const std::string& label) {
    RateMeSettings settings;
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("The rate-me settings \"{}\" are damaged; the defaults are used", label);
        return settings;
    }
    // Values go into a copy, so that a wrong type found late leaves nothing half applied. A valid
    // IOSAppID followed by ShowRateMeAfterMinutes given as the text "10" returns the plain
    // defaults, without that IOSAppID.
    RateMeSettings read = settings;
    // An absent key is a success and keeps the default. Only a present value of the wrong type,
    // null included, returns false, which ends the chain of calls below.
    auto take = [&](const char* key, auto& target, auto check) {
        auto at = doc.find(key);
        if (at == doc.end())
            return true;
        if (!check(*at))
            return false;
        at->get_to(target);
        return true;
    };
    auto isText = [](const nlohmann::json& v) { return v.is_string(); };
    auto isNumber = [](const nlohmann::json& v) { return v.is_number(); };
    if (!take("IOSAppID", read.IOSAppID, isText) ||
        !take("GooglePlayBundleID", read.GooglePlayBundleID, isText) ||
        !take("ShowRateMeAfterMinutes", read.ShowRateMeAfterMinutes, isNumber) ||
        !take("helpPageUrl", read.helpPageUrl, isText)) {
        engine::Log::Error(
            "The rate-me settings \"{}\" hold a value of the wrong type; the defaults are used", label);
        return settings;
    }
    return read;
}

std::shared_ptr<RateMeSettings> RateMeSettings::Load() {
    return engine::Resources::Load<RateMeSettings>(kResourcePath);
}
