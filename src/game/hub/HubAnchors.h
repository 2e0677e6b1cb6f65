#pragma once
// Where the hub's buildings stand, from the "hub" array of the hub level's scene.json: one entry per
// building key, its look's bottom centre on the floor ("at", in world units) and its size. The hub
// builder puts the doors, wardrobes, vendor's wheel, cabinet, TV and bottle stand there, and a click
// on a door hits that rectangle.
//
//   "hub": [{"building": "W01", "at": [100.5, 45], "size": [3, 4]}, ...]

#include "engine/math/Vector2.h"
#include "engine/save/SaveValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HubAnchor {
    std::string building;
    engine::Vector2 at{};
    engine::Vector2 size{};

    engine::Vector2 Min() const { return {at.x - size.x / 2, at.y}; }
    engine::Vector2 Max() const { return {at.x + size.x / 2, at.y + size.y}; }
};

class HubAnchors {
public:
    std::vector<HubAnchor> anchors;

    // The building's anchor, or none.
    const HubAnchor* Find(std::string_view building) const;

    // None with `error` as "FILE: hub[I].FIELD: reason" for an entry that is not an object, a
    // building key the hub does not know or given twice, a position or size that is not two finite
    // numbers (a size above 0), or an unknown member.
    static std::optional<HubAnchors> Parse(const engine::save::Json& hub, const std::string& file,
                                           std::string& error);
};
