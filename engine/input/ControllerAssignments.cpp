/*
 * Turns the record of which pads each player held into JSON text and back, and finds the saved
 * pads again among the connected ones. ToJson and FromJson share the field names, so a renamed
 * field has to change in both. FromJson fills a local record and hands it out only once the last
 * field has passed, so a caller gets a complete record or none. MatchJoysticks works on the lists
 * it is given and keeps no state.
 */
#include "engine/input/ControllerAssignments.h"

#include "engine/input/Controller.h"
#include "engine/input/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine::input {

std::string ControllerAssignments::ToJson() const {
    nlohmann::ordered_json doc;
    // ordered_json keeps its members in a vector, so a key added to `doc` after this could move
    // the array and leave `list` dangling. The same holds for `pads` in `p`.
    auto& list = doc["players"] = nlohmann::ordered_json::array();
    for (const AssignedPlayer& player : players) {
        nlohmann::ordered_json p;
        p["id"] = player.id;
        p["hasKeyboard"] = player.hasKeyboard;
        p["hasMouse"] = player.hasMouse;
        auto& pads = p["joysticks"] = nlohmann::ordered_json::array();
        for (const AssignedJoystick& pad : player.joysticks)
            pads.push_back({{"instanceGuid", pad.instanceGuid},
                            {"hardwareIdentifier", pad.hardwareIdentifier},
                            {"id", pad.id}});
        list.push_back(std::move(p));
    }
    return doc.dump();
}

std::optional<ControllerAssignments> ControllerAssignments::FromJson(std::string_view text,
                                                                     std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the controller assignments are not a JSON object";
        return std::nullopt;
    }
    try {
        ControllerAssignments record;
        const auto& players = JsonMember(doc, "players");
        // Checked before the loop, so an oversized list builds no player records: 64 entries pass,
        // 65 are refused. Each player's pad list has its own limit of the same size.
        if (!players.is_array() || players.size() > kMaxEntries) {
            error = "\"players\" is not a list of at most 64 players";
            return std::nullopt;
        }
        for (const auto& p : players) {
            AssignedPlayer player;
            if (!p.is_object()) {
                error = "a player is not an object";
                return std::nullopt;
            }
            const std::string where = "a player ";
            player.id = JsonInt(p, "id", where);
            player.hasKeyboard = JsonBool(p, "hasKeyboard", where);
            player.hasMouse = JsonBool(p, "hasMouse", where);
            const auto& pads = JsonMember(p, "joysticks", where);
            if (!pads.is_array() || pads.size() > kMaxEntries) {
                error = "\"joysticks\" is not a list of at most 64 pads";
                return std::nullopt;
            }
            for (const auto& j : pads) {
                if (!j.is_object()) {
                    error = "a pad is not an object";
                    return std::nullopt;
                }
                player.joysticks.push_back({JsonText(j, "instanceGuid", "a pad "),
                                            JsonText(j, "hardwareIdentifier", "a pad "),
                                            JsonInt(j, "id", "a pad ")});
            }
            record.players.push_back(std::move(player));
        }
        return record;
    } catch (const JsonFieldError& e) {
        error = e.message;
        return std::nullopt;
    }
}

std::vector<Controller*> ControllerAssignments::MatchJoysticks(const std::vector<AssignedJoystick>& saved,
                                                               const std::vector<Controller*>& connected,
                                                               bool allowImprecise) {
    std::vector<Controller*> claimed(saved.size(), nullptr);
    // Looks through the pads handed out so far, in both passes, which keeps one pad from filling
    // two saved slots.
    auto taken = [&](const Controller* pad) {
        return std::find(claimed.begin(), claimed.end(), pad) != claimed.end();
    };
    for (size_t i = 0; i < saved.size(); ++i)
        for (Controller* pad : connected)
            if (!taken(pad) && pad->instanceGuid == saved[i].instanceGuid) {
                claimed[i] = pad;
                break;
            }
    // Runs only after the exact matches are made. With saved pads A and B of one model and only B
    // connected, a single combined pass would give B to A's slot; here B is claimed by its GUID
    // first.
    if (allowImprecise)
        for (size_t i = 0; i < saved.size(); ++i)
            for (Controller* pad : connected)
                if (!claimed[i] && !taken(pad) && pad->name() == saved[i].hardwareIdentifier) {
                    claimed[i] = pad;
                    break;
                }
    // Slots without a pad are dropped, so the result can be shorter than `saved` and its indexes
    // need not line up: three saved pads with the second absent give two pointers.
    std::erase(claimed, nullptr);
    return claimed;
}

} // namespace engine::input
