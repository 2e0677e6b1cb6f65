#pragma once
// The dialog script: a localised text of speaker lines with inline tags, read into typed entries.
// Written as plain scanners: the texts come from translators and may hold very long lines or any
// bytes, and a speaker's colon may be the full-width one.

#include "game/flow/dialog/DialogCharacterSettings.h"
#include "game/flow/dialog/DialogEntrySet.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace DialogScript {

using SpeakerTable = std::map<std::string, DialogCharacterSettings, std::less<>>;

// Whether the text holds at least one "@Name:" line anywhere.
bool HasSpeakerLine(std::string_view raw);
// A text without any speaker line becomes one "Broadcast" line per non-blank text line.
std::string ValidateRawStr(std::string_view raw);
// Speaker lines to entries, after the broadcast fallback. `term` names the text in warnings.
std::vector<DialogSingleEntry> BuildData(std::string_view raw, float languageSpeed,
                                         const SpeakerTable& speakers, std::string_view term = {});
// Instructions are shown as written: the whole text is one untagged broadcast line.
std::vector<DialogSingleEntry> BuildDataByInstructionString(std::string_view raw, float languageSpeed);
// The typing factor of a language; `overrideLanguageSpeed` types everything at once.
float GetLanguageSpeed(std::string_view languageKey, bool overrideLanguageSpeed = false);
// The value of the last time tag in the raw text, -1 without one.
float GetTime(std::string_view raw, std::string_view term = {});
// A source key of fewer than four characters belongs to the running level: "{levelKey}_{key}".
// In PlayLevel the level key is the level container's, in every other mode the editor's.
std::string LevelSpecificKey(std::string_view key, bool playLevelMode, std::string_view containerLevelKey,
                             std::string_view editorLevelKey);

} // namespace DialogScript
