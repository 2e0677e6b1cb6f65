/*
 * Keeps one open SaveFile and one settings value per path, and passes reads and writes of save
 * files through them. GetCache opens a file on first use, SaveCache writes it, and
 * ISaveFileProvider reaches the same cache through a small adapter. The first use of a path fixes
 * whether it is raw or encrypted, until its entries are dropped. Quitting writes everything,
 * empties both tables and sets a flag, after which file operations are refused with an error.
 */
#include "game/services/VeskSave.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/ISaveFileProvider.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveKeyCache.h"
#include "engine/save/SaveWriteError.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

bool gShutDown = false;

// A missing content file is no error: the settings then keep their default password.
std::shared_ptr<VeskSaveSettings> ReadContentFile() {
    const auto text = engine::Resources::ReadContentText(VeskSaveSettings::kContentFile);
    if (!text)
        return std::make_shared<VeskSaveSettings>();
    const auto file = engine::Resources::ContentPath(VeskSaveSettings::kContentFile);
    return std::make_shared<VeskSaveSettings>(VeskSaveSettings::Parse(*text, file.string()));
}

void RegisterAsset() {
    engine::Resources::Register<VeskSaveSettings>(VeskSaveSettings::kResourcePath, ReadContentFile);
}

// The comma expression registers the asset at start-up and then the reset, which lifts the quit
// flag so that a new run can save again.
const bool kRegistered = (RegisterAsset(), engine::StaticReset::Register([] {
                              gShutDown = false;
                              RegisterAsset();
                          }));

// Swaps each "Save V2/" in the path for the debug folder, so "Save V2/Default.es3" becomes
// DEBUG_FOLDER followed by "Default.es3". The search resumes behind the inserted text, so it
// cannot match inside it and loop forever.
std::string DebugPath(const std::string& path) {
    static const std::string kLive = "Save V2/";
    std::string result = path;
    bool replaced = false;
    for (size_t at = result.find(kLive); at != std::string::npos; at = result.find(kLive, at)) {
        result.replace(at, kLive.size(), VeskSave::DEBUG_FOLDER);
        at += std::string_view(VeskSave::DEBUG_FOLDER).size();
        replaced = true;
    }
    // A path outside "Save V2/" would otherwise get its debug copy written over the live file.
    return replaced ? result : VeskSave::DEBUG_FOLDER + path;
}

class VeskSaveFiles final : public ISaveFileProvider {
public:
    std::shared_ptr<engine::save::SaveFile> GetFile(const std::string& path) override {
        // The false matters only for a path not used before; one already opened as encrypted stays
        // encrypted.
        return VeskSave::GetCache(path, false);
    }
    bool Write(engine::save::SaveFile& file) override { return VeskSave::SaveCache(file); }
    void Forget(const std::string& path) override { VeskSave::RemoveCache(path); }
};

} // namespace

// Accepts exactly 12 characters from A-Z and 0-9: "ABCDEF123456" passes, while a lower-case letter
// or an 11th-character end fails.
bool VeskSaveSettings::IsValidPassword(std::string_view password) {
    if (password.size() != 12)
        return false;
    for (char c : password)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

VeskSaveSettings VeskSaveSettings::Parse(std::string_view json, const std::string& label) {
    VeskSaveSettings settings;
    // Parsing without exceptions returns a discarded value for broken text, which the next check
    // catches together with valid JSON that is not an object.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("The save settings \"{}\" are damaged; the default password is used", label);
        return settings;
    }
    auto it = doc.find("password");
    // A file without the entry silently keeps the default; only a present but unusable value is
    // logged.
    if (it == doc.end())
        return settings;
    if (!it->is_string() || !IsValidPassword(it->get<std::string>())) {
        engine::Log::Error(
            "The save settings \"{}\" have an invalid password (12 upper-case letters and digits); the "
            "default is used",
            label);
        return settings;
    }
    settings.password = it->get<std::string>();
    return settings;
}

std::string VeskSaveSettings::Password() {
    (void)kRegistered;
    auto asset = engine::Resources::Exists(kResourcePath)
                     ? engine::Resources::Load<VeskSaveSettings>(kResourcePath)
                     : nullptr;
    return asset ? asset->password : std::string(kDefaultPassword);
}

bool VeskSave::Usable(const char* operation, const std::string& path) {
    if (!gShutDown)
        return true;
    engine::Log::Error("VeskSave.{} after quit: \"{}\" is not touched", operation, path);
    return false;
}

// Returns null after quit. The encrypted flag counts only when the path has neither a cached file
// nor cached settings, so a file meant to be encrypted must be opened that way first.
std::shared_ptr<engine::save::SaveFile> VeskSave::GetCache(const std::string& path, bool encrypted) {
    if (!Usable("GetCache", path))
        return nullptr;
    VeskSave& self = *instance();
    if (auto it = self.cacheDict.find(path); it != self.cacheDict.end())
        return it->second;
    auto file = std::make_shared<SaveFile>(GetSettings(path, encrypted));
    // Writing back at once removes a file that holds nothing; a failure leaves the old file, and the
    // content read stays usable in memory.
    try {
        file->Sync();
    } catch (const engine::save::SaveWriteError& error) {
        engine::Log::Error("VeskSave: {}", error.what());
    }
    self.cacheDict.insert_or_assign(path, file);
    return file;
}

bool VeskSave::SaveCache(SaveFile& file) {
    if (!Usable("SaveCache", file.settings().path))
        return false;
    // Sent before the write; listeners may call back into this class and change cacheDict, so
    // callers must not hold iterators across a save.
    GameUtil::Dispatch(instance(), GameEvent::ShowSaveAnimation);
    try {
        file.Sync();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("VeskSave: {}", error.what());
        return false;
    }
}

// A path that is not cached yet is opened as raw first.
bool VeskSave::SaveCache(const std::string& path) {
    auto file = GetCache(path, false);
    return file && SaveCache(*file);
}

void VeskSave::SaveAllCache() {
    if (!Usable("SaveAllCache", ""))
        return;
    // A write may open or drop paths (through the animation's listeners): walk a copy.
    std::vector<std::shared_ptr<SaveFile>> files;
    for (auto& [path, file] : instance()->cacheDict)
        files.push_back(file);
    for (auto& file : files)
        SaveCache(*file);
}

void VeskSave::DeleteFile(const std::string& path) {
    if (!Usable("DeleteFile", path))
        return;
    VeskSave& self = *instance();
    if (auto it = self.cacheDict.find(path); it != self.cacheDict.end()) {
        // The local pointer keeps the file alive if a listener drops the entry during the save.
        // Clearing it also empties it for anyone else still holding the same object.
        std::shared_ptr<SaveFile> file = it->second;
        file->Clear();
        SaveCache(*file);
    }
    // Erased by path, not by the iterator, which the save above may have invalidated.
    self.cacheDict.erase(path);
    self.settingsDict.erase(path);
    // Covers files that were never cached and those the emptying save did not remove.
    if (engine::save::FileExists(path))
        engine::save::DeleteFile(path);
}

// Drops the file without writing it, so unsaved changes are lost to later GetCache calls. The
// settings go too, which lets the next opening choose raw or encrypted anew.
void VeskSave::RemoveCache(const std::string& path) {
    if (!Usable("RemoveCache", path))
        return;
    VeskSave& self = *instance();
    self.cacheDict.erase(path);
    self.settingsDict.erase(path);
}

bool VeskSave::IsCached(const std::string& path) {
    return !gShutDown && instance()->cacheDict.contains(path);
}

engine::save::SaveSettings VeskSave::GetSettings(const std::string& path, bool encrypted) {
    // A value must be returned even after quit, so it is built here without being stored.
    if (!Usable("GetSettings", path))
        return encrypted ? NewEncryptedSettings(path) : NewRawSettings(path);
    VeskSave& self = *instance();
    if (auto it = self.settingsDict.find(path); it != self.settingsDict.end())
        return it->second;
    SaveSettings settings = encrypted ? NewEncryptedSettings(path) : NewRawSettings(path);
    self.settingsDict.insert_or_assign(path, settings);
    return settings;
}

engine::save::SaveSettings VeskSave::NewRawSettings(const std::string& path) {
    return SaveSettings::Raw(path);
}

engine::save::SaveSettings VeskSave::NewEncryptedSettings(const std::string& path) {
    return SaveSettings::Encrypted(path, VeskSaveSettings::Password());
}

void VeskSave::PrepareKeys(const std::vector<std::string>& paths) {
    std::vector<SaveSettings> files;
    files.reserve(paths.size());
    // Built directly instead of through GetSettings, so preparing keys does not fix these paths as
    // encrypted.
    for (const std::string& path : paths)
        files.push_back(NewEncryptedSettings(path));
    SaveFile::PrepareKeys(files);
    // And a fresh salt's key, so that a new game's first write waits for nothing.
    engine::save::SaveKeyCache::PrepareNewKey(VeskSaveSettings::Password());
}

bool VeskSave::KeyExists(const std::string& key, const std::string& path) {
    auto file = GetCache(path, false);
    return file && file->KeyExists(key);
}

void VeskSave::DecryptAllCache() {
    if (!Usable("DecryptAllCache", ""))
        return;
    std::vector<std::shared_ptr<SaveFile>> files;
    for (auto& [path, file] : instance()->cacheDict)
        files.push_back(file);
    for (auto& file : files) {
        // The raw settings go on a copy, so the live file keeps its own path and encryption.
        // DebugPath sends the copy to the debug folder.
        SaveFile copy = *file;
        copy.SetSettings(NewRawSettings(DebugPath(file->settings().path)));
        SaveCache(copy);
    }
}

void VeskSave::ComponentInit() {
    ISaveFileProvider::Register(std::make_shared<VeskSaveFiles>());
}

void VeskSave::OnApplicationPause(bool paused) {
    // A phone may end a paused app without any quit call, so this can be the last chance to write.
    if (paused && engine::Application::isPhone())
        SaveAllCache();
}

void VeskSave::OnApplicationQuit() {
    if (gShutDown)
        return;
    // The last writers may still open and change files, so they run before the final save, and the
    // flag that refuses such calls is set at the very end. A second quit returns at the top.
    ISaveFileProvider::RunLastWriters();
    SaveAllCache();
    cacheDict.clear();
    settingsDict.clear();
    gShutDown = true;
}
