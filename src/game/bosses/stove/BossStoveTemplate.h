#pragma once
// The stove's template: the body (root, lid, body, face, both weaknesses, the mouth and sweep fires,
// the toast anchors), the fire grid of 5 × 7 cells, and the pattern roots of the four phases and the
// two sweep pre-patterns, read from a level's settings. Drawn as plain shapes.

#include "game/bosses/stove/BoolMatrix.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/save/SaveValue.h"

#include <optional>
#include <string>
#include <vector>

struct BossStovePatternRecord {
    std::string name;
    BoolMatrix mask;
    float showUpTime = 0;
    float sustainTime = 0;
    float disappearTime = 0;
    bool useDisappearTimeForNextPattern = false;
};

struct BossStoveSetup {
    // Phases 1 to 4; each root is a list of patterns played in order.
    std::vector<std::vector<BossStovePatternRecord>> phaseRoots[4];
    std::optional<BossStovePatternRecord> preLeft, preRight;
    // Sweep anchors and the intro spawn, relative to the stove's rest position.
    float sweepHalfWidth = 18;
    float introHeight = 16;
    // The grid's top-left cell centre, relative to the stove's rest position.
    engine::Vector3 gridOrigin{-23.4f, 6, 0};

    // From the "stove" member of a level's settings; every problem (a mask of the wrong length, an
    // empty root, fewer than two roots in phases 3 and 4, a missing pre-pattern) is added to
    // `problems` as "FIELD: reason". Answers the setup even with problems: a phase without a list
    // rests at once at run time.
    static BossStoveSetup Parse(const engine::save::Json& json, std::vector<std::string>& problems);
};

class BossStoveTemplate {
public:
    static constexpr int kCells = 35;
    // Fills `top` with the stove: its child "Stove" carries the `BossStove`.
    static void Build(engine::GameObject& top, const BossStoveSetup& setup);
};
