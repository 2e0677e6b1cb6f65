#pragma once
// Small string preferences of the program (editor choices and the like), kept in the raw save file
// "Preferences.json" below the data folder: read on first use, written only by Save(). A file that
// cannot be read is logged, the store starts empty, and the first Save() moves the file aside to
// "Preferences.json.damaged" before writing.

#include <string>

namespace engine::save {

class Preferences {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Throws SaveWriteError; the last written file (or the unreadable one, moved aside) is then kept.
    static void Save();
};

} // namespace engine::save
