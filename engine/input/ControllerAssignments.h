#pragma once
// Which controllers each input player held, kept with the key bindings so that a player finds the
// same pads again after a restart: exact match by instance GUID first, then (when allowed) by the
// pad's hardware identifier.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

class Controller;

struct AssignedJoystick {
    std::string instanceGuid;
    std::string hardwareIdentifier;
    int id = 0;
    bool operator==(const AssignedJoystick&) const = default;
};

struct AssignedPlayer {
    int id = 0;
    bool hasKeyboard = true;
    bool hasMouse = true;
    std::vector<AssignedJoystick> joysticks;
    bool operator==(const AssignedPlayer&) const = default;
};

struct ControllerAssignments {
    // More than this many players or joysticks in one record is damage, not a setup.
    static constexpr size_t kMaxEntries = 64;

    std::vector<AssignedPlayer> players;

    std::string ToJson() const;
    // Null with `error` set when the text is malformed, a field has the wrong type or a list is too
    // long; unknown fields are ignored.
    static std::optional<ControllerAssignments> FromJson(std::string_view text, std::string& error);

    // The connected pads that the saved ones name, in the saved order, each pad taken once: first
    // by instance GUID, then, with `allowImprecise`, the first unclaimed pad of the same hardware.
    static std::vector<Controller*> MatchJoysticks(const std::vector<AssignedJoystick>& saved,
                                                   const std::vector<Controller*>& connected,
                                                   bool allowImprecise);
    bool operator==(const ControllerAssignments&) const = default;
};

} // namespace engine::input
