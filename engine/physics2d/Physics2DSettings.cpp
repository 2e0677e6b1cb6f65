#include "engine/physics2d/Physics2DSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine::phys2d {

namespace {

bool ValidLayer(const nlohmann::json& value) {
    return value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < 32;
}

} // namespace

Physics2DSettings Physics2DSettings::Load(const std::filesystem::path& path) {
    Physics2DSettings settings;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return settings;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    auto fail = [&](const char* why) {
        Log::Error("Physics 2D settings \"{}\": {}; the defaults are used", path.string(), why);
        return Physics2DSettings();
    };
    if (doc.is_discarded() || !doc.is_object())
        return fail("not a JSON object");
    if (doc.contains("queriesHitTriggers")) {
        if (!doc["queriesHitTriggers"].is_boolean())
            return fail("\"queriesHitTriggers\" is not true or false");
        settings.queriesHitTriggers = doc["queriesHitTriggers"].get<bool>();
    }
    if (doc.contains("ignoreLayerCollisions")) {
        const auto& list = doc["ignoreLayerCollisions"];
        if (!list.is_array())
            return fail("\"ignoreLayerCollisions\" is not a list");
        for (const auto& pair : list) {
            if (!pair.is_array() || pair.size() != 2 || !ValidLayer(pair[0]) || !ValidLayer(pair[1]))
                return fail("an ignored pair is not two layers 0..31");
            const int a = pair[0].get<int>();
            const int b = pair[1].get<int>();
            settings.collisionMatrix[size_t(a)] &= ~(1u << b);
            settings.collisionMatrix[size_t(b)] &= ~(1u << a);
        }
    }
    return settings;
}

} // namespace engine::phys2d
