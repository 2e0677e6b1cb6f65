#include "devtools/DeveloperSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/save/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<DeveloperSettings> loaded;
const bool kStaticsReset = engine::StaticReset::Register([] { loaded.reset(); });

void ReadFile(DeveloperSettings& settings, const std::filesystem::path& file) {
    std::string reason;
    std::optional<std::string> text =
        engine::save::ReadFileOrReason(file, DeveloperSettings::kMaxFileBytes, reason);
    if (!text) {
        if (reason != "no such file")
            engine::Log::Warning("The developer settings {} cannot be read: {}", DeveloperSettings::kFile,
                                 reason);
        return;
    }
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning("The developer settings {} are not a JSON object", DeveloperSettings::kFile);
        return;
    }
    if (auto url = json.find("levelPackUrl"); url != json.end()) {
        if (url->is_string())
            settings.levelPackUrl = url->get<std::string>();
        else
            engine::Log::Warning("The developer settings' levelPackUrl in {} is not a text",
                                 DeveloperSettings::kFile);
    }
    auto code = json.find("developerCode");
    if (code == json.end())
        return;
    if (!code->is_number_integer() || *code < std::numeric_limits<int32_t>::min() ||
        *code > std::numeric_limits<int32_t>::max()) {
        engine::Log::Warning("The developer settings' developerCode in {} is not a 32-bit integer",
                             DeveloperSettings::kFile);
        return;
    }
    settings.developerCode = code->get<int32_t>();
}

} // namespace

DeveloperSettings DeveloperSettings::Read(const std::filesystem::path& dataFolder, const char* codeVariable) {
    DeveloperSettings settings;
    ReadFile(settings, dataFolder / kFile);
    if (codeVariable) {
        const std::string_view text(codeVariable);
        int32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            engine::Log::Warning("{}=\"{}\" is not a 32-bit integer; the developer code stays {}",
                                 kCodeVariable, text, settings.developerCode);
        else
            settings.developerCode = value;
    }
    if (const char* url = std::getenv(kLevelPackVariable))
        settings.levelPackUrl = url;
    return settings;
}

const DeveloperSettings& DeveloperSettings::Get() {
    if (!loaded)
        loaded = Read(engine::Application::dataPath(), std::getenv(kCodeVariable));
    return *loaded;
}
