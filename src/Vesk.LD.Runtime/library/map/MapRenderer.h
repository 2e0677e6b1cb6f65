#pragma once
// Draws the open map: the links first, then each node's background, picture or dot, title and marks.

#include "engine/core/Component.h"

#include <vector>

class MdUnit;

class MapRenderer : public engine::Behaviour {
public:
    // Large nodes with their thumbnails, or dots.
    bool drawThumbnail = true;
    // Notes and their links.
    bool drawNote = true;
    std::vector<engine::Ref<MdUnit>> mdLevelUnits;

    void SetUnits(std::vector<engine::Ref<MdUnit>> units) { mdLevelUnits = std::move(units); }
    void Clear() { mdLevelUnits.clear(); }
};
