#pragma once
// Small string preferences of the program (editor choices and the like), kept in the raw save file
// "Preferences.json" below the data folder: read on first use, written only by Save().

#include <string>

namespace engine::save {

class Preferences {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Throws SaveWriteError; the file on disk is then as it was.
    static void Save();
};

} // namespace engine::save
