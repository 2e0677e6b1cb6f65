#pragma once
// The gravity boss's template: the pod (body, tilting visual, spinning part, body fire), its two
// side ports with their toast anchors, the core, the jets' beams (deadly) and warning lines, the
// swing heights and the two turn curves. Drawn as plain shapes.

#include "engine/core/GameObject.h"

class BossGravityTemplate {
public:
    // Fills `top` with the boss: its child "Gravity Boss" carries the `BossGravity`.
    static void Build(engine::GameObject& top);
};
