/*
 * Builds the text of a failed load from a reason, an optional detail and the path. Explain serves
 * both the constructor's message and why(), so the two always word the reason alike, with the
 * detail in brackets when there is one.
 */
#include "engine/save/SaveReadError.h"

#include "engine/text/ShownName.h"

#include <fmt/format.h>

namespace engine::save {

std::string_view ToString(SaveReadReason reason) {
    switch (reason) {
    case SaveReadReason::NotASaveFile:
        return "not a save file";
    case SaveReadReason::EncryptedOpenedRaw:
        return "encrypted file opened raw";
    case SaveReadReason::RawOpenedEncrypted:
        return "raw file opened encrypted";
    case SaveReadReason::UnsupportedVersion:
        return "unsupported version";
    case SaveReadReason::WrongPasswordOrDamaged:
        return "wrong password or damaged";
    case SaveReadReason::DamagedJson:
        return "damaged JSON";
    case SaveReadReason::TooLarge:
        return "over 64 MiB";
    case SaveReadReason::TooDeep:
        return "nesting over 64";
    case SaveReadReason::Unreadable:
        return "unreadable";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "unknown";
}

namespace {

std::string Explain(SaveReadReason reason, const std::string& detail) {
    if (detail.empty())
        return std::string(ToString(reason));
    return fmt::format("{} ({})", ToString(reason), detail);
}

std::string Describe(const std::string& path, SaveReadReason reason, const std::string& detail) {
    return fmt::format("Cannot read save file '{}': {}", ShownName(path), Explain(reason, detail));
}

} // namespace

// The base class is initialised before the members, so Describe reads `path` and `detail` while
// they still hold their text; the moves come after.
SaveReadError::SaveReadError(std::string path, SaveReadReason reason, std::string detail)
    : std::runtime_error(Describe(path, reason, detail)), path_(std::move(path)), reason_(reason),
      detail_(std::move(detail)) {}

std::string SaveReadError::why() const {
    return Explain(reason_, detail_);
}

} // namespace engine::save
