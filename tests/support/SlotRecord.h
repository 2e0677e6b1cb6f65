#pragma once
// A save slot described in JSON, for scenarios and tests that need a slot in a given state: written
// through the game's own records and save library, encrypted as the game writes its slots, so that a
// change of the record's format changes the described slots with it.
//
// The description is one object; every member is optional:
//   "features":    ["Pass Intro", "W01"]        features turned on
//   "unlocks":     ["Duvev Skin 1"]             unlockables turned on
//   "reason":      "Finish_W01" or 2            the hub's entry reason, by name or by number (a number
//                                               naming no reason is stored as it is)
//   "maps":        {"W01": {"finished": ["L24"], "unlocked": ["L25"], "current": "L24"}}
//                                               world-map records; a finished level is also unlocked
//                                               and played
//   "Player Skin": {"kittySkinKey": "Duvev Skin 1", "toastSkinKey": "Toast Skin 0"}
// Any other member, or a member of the wrong type, is refused.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::testing {

class SlotRecord {
public:
    // A refused description: "FILE: FIELD: reason".
    struct Refused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The encrypted bytes of slot `slot`'s progress file that the description gives. `label` names
    // the description in messages. Throws Refused.
    static std::string Encrypt(std::string_view description, const std::string& label, int slot);
    // The same from a file; a file that cannot be read is refused as "FILE: (file): ...".
    static std::string EncryptFile(const std::filesystem::path& file, const std::string& label, int slot);
};

} // namespace engine::testing
