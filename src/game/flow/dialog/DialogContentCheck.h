#pragma once
// The content check "dialogs": every dialog unit of every shipped level names a text that has an
// English translation (short keys made level-specific with the level's key, the term of the unit's
// type), every key a scene component declares has one as "dialogs/{key}", and every speaker of a
// shipped English script has a speaker asset ("Broadcast" needs none).

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {
class ContentReport;
}

namespace DialogContentCheck {

// A scene component that starts dialogs by key names them here, so the check can resolve them.
void DeclareKeys(std::string component, std::vector<std::string> keys);
void ClearDeclaredKeys();

void Register();
// The English text of every term of a terms file; empty for a damaged file.
std::map<std::string, std::string, std::less<>> EnglishTerms(const std::filesystem::path& file);
// The check over the levels below `levels` and the terms file `terms`.
void Check(const std::filesystem::path& levels, const std::filesystem::path& terms,
           engine::ContentReport& report);

} // namespace DialogContentCheck
