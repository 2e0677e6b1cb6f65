#include "engine/save/Preferences.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"

#include <optional>

namespace engine::save {

namespace {

constexpr const char* kPreferencesPath = "Preferences.json";
constexpr const char* kDamagedPath = "Preferences.json.damaged";

// Per engine, since each engine has its own data folder.
struct PreferencesModule : EngineModule {
    std::optional<SaveFile> file;
    // The file on disk could not be read; it is moved aside before anything replaces it.
    bool unreadable = false;
};

PreferencesModule& Module() {
    auto& module = Engine::Current().GetModule<PreferencesModule>();
    if (!module.file) {
        try {
            module.file.emplace(SaveSettings::Raw(kPreferencesPath));
        } catch (const SaveReadError& e) {
            Log::Error("Preferences: {}; starting with none", e.what());
            module.file.emplace(SaveFile::New(SaveSettings::Raw(kPreferencesPath)));
            module.unreadable = true;
        }
    }
    return module;
}

SaveFile& File() {
    return *Module().file;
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
    PreferencesModule& module = Module();
    if (module.unreadable) {
        // Replaces an older damaged copy: the newest unreadable file is the one worth keeping.
        if (RenameFileDurably(ResolvePath(kPreferencesPath), ResolvePath(kDamagedPath)))
            Log::Warning("Preferences: the unreadable file is kept as \"{}\"", kDamagedPath);
        module.unreadable = false;
    }
    module.file->Sync();
}

} // namespace engine::save
