#pragma once
// The preset camera framings a room can use: per entry the sizes in cells that must stay visible at
// each screen shape and the camera's framing distance.

#include "engine/math/VectorInt.h"

#include <string>
#include <vector>

struct CameraBoundsSettingEntry {
    std::string tag;
    engine::Vector2Int safeRect0;
    engine::Vector2Int safeRect1;
    engine::Vector2Int safeRect2;
    engine::Vector2Int safeRect3;
    engine::Vector2Int safeRect4;
    float camDistance = 10.0f;

    engine::Vector2Int SafeRect(int n) const {
        switch (n) {
        case 0:
            return safeRect0;
        case 1:
            return safeRect1;
        case 2:
            return safeRect2;
        case 3:
            return safeRect3;
        default:
            return safeRect4;
        }
    }
};

struct CameraBoundsSettings {
    std::vector<CameraBoundsSettingEntry> entries;

    // The framings the room template ships with.
    static CameraBoundsSettings Default();
};
