#pragma once
// One speaker's typing speed and text colour, keyed by the name written in the script. The assets
// are JSON files below "settings/Character Settings/"; the dialog manager reads them all into one table.

#include "engine/math/Color.h"

namespace engine {
class ContentReport;
}

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct DialogCharacterSettings {
    static constexpr const char* kFolder = "Character Settings";
    static constexpr float kDefaultWordSpeed = 0.05f;

    std::string key;
    // Seconds per character.
    float wordSpeed = kDefaultWordSpeed;
    engine::Color color = engine::Color::white();

    // Never null: a damaged file or a field of the wrong type gives the defaults with one error naming
    // the file; a speed that is not a positive number and colour channels outside 0..1 are mended with
    // a warning each.
    static std::shared_ptr<DialogCharacterSettings> Parse(std::string_view text, const std::string& label);
    // Every file of the shipped folder as a resource "Character Settings/<name>".
    static void RegisterShipped();
    // The content check "speakers": one problem for each asset whose key an earlier one holds.
    static void RegisterChecks();
    static void CheckContent(engine::ContentReport& report);
};

namespace DialogScript {

using SpeakerTable = std::map<std::string, DialogCharacterSettings, std::less<>>;

// Every speaker asset by key, in path order. Two assets with one key keep the first, with one error
// naming both; `unique` then reads false.
SpeakerTable LoadSpeakerTable(bool* unique = nullptr);

} // namespace DialogScript
