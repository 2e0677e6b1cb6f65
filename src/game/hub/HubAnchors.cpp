/*
 * Turns the "hub" array into a list of building anchors and looks them up by key. Parse goes
 * through the entries in order and stops at the first problem: a Refused is thrown from wherever
 * it is found, and one handler turns it into the error text. The caller therefore gets either the
 * complete list or nothing. Buildings absent from the array are not an error here; Find returns
 * null for them.
 */
#include "game/hub/HubAnchors.h"

#include "game/hub/WorldBaseGameFlow.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

using engine::save::Json;

namespace {

// Carries the path of the faulty field and the reason up to Parse, which adds the file name. It
// does not leave Parse.
struct Refused {
    std::string field;
    std::string reason;
};

engine::Vector2 Pair(const std::string& field, const Json& value, bool positive) {
    const bool numbers =
        value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
    if (!numbers)
        throw Refused{field, "expected two numbers"};
    const float x = value[0].get<float>();
    const float y = value[1].get<float>();
    // Checked after the conversion to float, since a number such as 1e300 is valid JSON but too
    // large for a float.
    if (!std::isfinite(x) || !std::isfinite(y))
        throw Refused{field, "expected finite numbers"};
    if (positive && (x <= 0 || y <= 0))
        throw Refused{field, "expected numbers above 0"};
    return {x, y};
}

} // namespace

// The pointer leads into the anchors vector, so it is good only while that vector lives and is not
// changed.
const HubAnchor* HubAnchors::Find(std::string_view building) const {
    for (const HubAnchor& anchor : anchors)
        if (anchor.building == building)
            return &anchor;
    return nullptr;
}

std::optional<HubAnchors> HubAnchors::Parse(const Json& hub, const std::string& file, std::string& error) {
    HubAnchors result;
    std::set<std::string, std::less<>> seen;
    try {
        if (!hub.is_array())
            throw Refused{"hub", "expected an array"};
        for (size_t i = 0; i < hub.size(); ++i) {
            const std::string entry = fmt::format("hub[{}]", i);
            const Json& item = hub[i];
            if (!item.is_object())
                throw Refused{entry, "expected an object"};
            HubAnchor anchor;
            bool hasAt = false, hasSize = false;
            for (const auto& [name, value] : item.items()) {
                const std::string field = entry + "." + name;
                if (name == "building") {
                    if (!value.is_string())
                        throw Refused{field, "expected a building key"};
                    anchor.building = value.get<std::string>();
                    if (!WorldBaseGameFlow::BuildingToDialog().count(anchor.building))
                        throw Refused{field, fmt::format("no building \"{}\"", anchor.building)};
                    // insert reports false for a key that is already in the set, which is how a
                    // second entry for the same building is caught.
                    if (!seen.insert(anchor.building).second)
                        throw Refused{field,
                                      fmt::format("the building key \"{}\" is used twice", anchor.building)};
                } else if (name == "at") {
                    anchor.at = Pair(field, value, false);
                    hasAt = true;
                } else if (name == "size") {
                    anchor.size = Pair(field, value, true);
                    hasSize = true;
                } else {
                    throw Refused{field, "unknown member"};
                }
            }
            // Members may come in any order, so absence can only be judged once the whole entry
            // has been read.
            if (anchor.building.empty())
                throw Refused{entry + ".building", "missing"};
            // With both missing, ".at" is the one reported.
            if (!hasAt || !hasSize)
                throw Refused{entry + (hasAt ? ".size" : ".at"), "missing"};
            result.anchors.push_back(std::move(anchor));
        }
    } catch (const Refused& refused) {
        // For example, a size of [3, 0] in the second entry ends as "FILE: hub[1].size: expected
        // numbers above 0".
        error = fmt::format("{}: {}: {}", file, refused.field, refused.reason);
        return std::nullopt;
    }
    return result;
}
