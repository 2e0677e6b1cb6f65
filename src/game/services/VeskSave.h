#pragma once
// The one door to the game's save files: one open file object per path for the whole run, shared by
// every reader and writer of that path; files reach the disk only on explicit saves, on pause (phones)
// and at quit.

#include "DrumelRunTime/AutoSingleton.h"
#include "engine/core/Log.h"
#include "engine/core/OrderedMap.h"
#include "engine/save/SaveFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The save layer's settings asset. The password only keeps casual editors out of the progress files;
// it protects nothing against anyone who reads the program.
struct VeskSaveSettings {
    static constexpr const char* kResourcePath = "Save/Save Settings";
    static constexpr const char* kContentFile = "settings/Save/Save Settings.json";
    static constexpr const char* kDefaultPassword = "QIRPAN73VEXT";

    std::string password = kDefaultPassword;

    // Twelve upper-case letters and digits.
    static bool IsValidPassword(std::string_view password);
    // The asset read from its file: a missing file gives the defaults, a damaged file or an invalid
    // password one logged error and the default password.
    static VeskSaveSettings Parse(std::string_view json, const std::string& label);
    // The password of the registered asset, or the default.
    static std::string Password();
};

class VeskSave : public AutoSingleton<VeskSave> {
public:
    static constexpr std::string_view FullName = "VeskSave";
    // Last of all components, so that its quit handler writes what the others stored in theirs.
    static constexpr int ExecutionOrder = 99999999;
    static constexpr const char* DEFAULT_PATH = "Save V2/Default.es3";
    static constexpr const char* DEBUG_FOLDER = "Save Debug/";

    using SaveFile = engine::save::SaveFile;
    using SaveSettings = engine::save::SaveSettings;

    // The path's open file object, opened on first use; the first opener fixes the mode for the run.
    // Throws SaveReadError or SavePathError when the file cannot be read in that mode (the path's
    // settings stay remembered, no object is). None, with one error, after quit.
    static std::shared_ptr<SaveFile> GetCache(const std::string& path, bool encrypted = false);
    // Shows the save icon (ShowSaveAnimation), then writes the file; false with one error when the
    // write failed (the old file is then as it was).
    static bool SaveCache(SaveFile& file);
    static bool SaveCache(const std::string& path);
    static void SaveAllCache();
    // Also deletes the file of a path that was never opened.
    static void DeleteFile(const std::string& path);
    // Forgets the path's object and settings; the disk is not touched.
    static void RemoveCache(const std::string& path);
    static bool IsCached(const std::string& path);
    static SaveSettings GetSettings(const std::string& path, bool encrypted);
    static SaveSettings NewRawSettings(const std::string& path);
    static SaveSettings NewEncryptedSettings(const std::string& path);
    // Starts deriving side by side the keys of these paths' files as if opened encrypted, so that
    // opening them later waits at most for their own key; no mode is fixed, and files missing or not
    // encrypted are passed over.
    static void PrepareKeys(const std::vector<std::string>& paths);
    static bool KeyExists(const std::string& key, const std::string& path);

    template <engine::save::StorableType T>
    static T Load(const std::string& key, const T& defaultValue) {
        return Load<T>(key, DEFAULT_PATH, defaultValue);
    }
    template <engine::save::StorableType T>
    static T Load(const std::string& key, const std::string& path, const T& defaultValue) {
        auto file = GetCache(path, false);
        return file ? file->Load<T>(key, defaultValue) : defaultValue;
    }
    template <engine::save::StorableType T>
    static void Save(const std::string& key, const T& value) {
        Save<T>(key, value, DEFAULT_PATH);
    }
    template <engine::save::StorableType T>
    static void Save(const std::string& key, const T& value, const std::string& path) {
        if (auto file = GetCache(path, false))
            file->Save(key, value);
    }

    // Developer: a raw copy of every open file under "Save Debug/". The copies are written from
    // copies of the objects, so the live files keep their paths and modes.
    static void DecryptAllCache();

    // Offers the open files to the level library, so that a path both use has one object.
    void ComponentInit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // False, with one error naming the operation, once the layer has shut down at quit.
    static bool Usable(const char* operation, const std::string& path);

    engine::OrderedMap<std::string, std::shared_ptr<SaveFile>> cacheDict;
    engine::OrderedMap<std::string, SaveSettings> settingsDict;
};
