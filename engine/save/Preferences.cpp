#include "engine/save/Preferences.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"

#include <optional>

namespace engine::save {

namespace {

constexpr const char* kPreferencesPath = "Preferences.json";

// Per engine, since each engine has its own data folder.
struct PreferencesModule : EngineModule {
    std::optional<SaveFile> file;
};

SaveFile& File() {
    auto& module = Engine::Current().GetModule<PreferencesModule>();
    if (!module.file) {
        try {
            module.file.emplace(SaveSettings::Raw(kPreferencesPath));
        } catch (const SaveReadError& e) {
            Log::Error("Preferences: {}; starting with none", e.what());
            module.file.emplace(SaveFile::New(SaveSettings::Raw(kPreferencesPath)));
        }
    }
    return *module.file;
}

} // namespace

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return File().Load<std::string>(key, defaultValue);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    File().Save(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    return File().KeyExists(key);
}

void Preferences::DeleteKey(const std::string& key) {
    File().DeleteKey(key);
}

void Preferences::Save() {
    File().Sync();
}

} // namespace engine::save
