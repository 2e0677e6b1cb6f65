#pragma once
// How a save file is stored: its path below the data folder, and whether it is encrypted with a
// password.

#include <string>

namespace engine::save {

enum class Encryption { None, Aes };

struct SaveSettings {
    std::string path;
    Encryption encryption = Encryption::None;
    std::string password;

    static SaveSettings Raw(std::string path) { return {std::move(path), Encryption::None, {}}; }
    static SaveSettings Encrypted(std::string path, std::string password) {
        return {std::move(path), Encryption::Aes, std::move(password)};
    }
    bool encrypted() const { return encryption == Encryption::Aes; }
};

} // namespace engine::save
