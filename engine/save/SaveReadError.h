#pragma once
// Why a save file could not be read: the path and one of a fixed set of reasons, so that callers can
// tell a damaged file from a foreign one and recover without guessing from message texts.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::save {

enum class SaveReadReason {
    NotASaveFile,
    EncryptedOpenedRaw,
    RawOpenedEncrypted,
    UnsupportedVersion,
    // GCM cannot tell a wrong password from damaged bytes.
    WrongPasswordOrDamaged,
    DamagedJson,
    TooLarge,
    TooDeep,
    // The system refused to read it (permissions, a folder in its place, ...).
    Unreadable,
};

std::string_view ToString(SaveReadReason reason);

class SaveReadError : public std::runtime_error {
public:
    SaveReadError(std::string path, SaveReadReason reason, std::string detail = {});

    const std::string& path() const { return path_; }
    SaveReadReason reason() const { return reason_; }
    const std::string& detail() const { return detail_; }
    // The reason and its detail without the path, for a reader whose files are no save files ("not a
    // regular file", "over 64 MiB").
    std::string why() const;

private:
    std::string path_;
    SaveReadReason reason_;
    std::string detail_;
};

} // namespace engine::save
