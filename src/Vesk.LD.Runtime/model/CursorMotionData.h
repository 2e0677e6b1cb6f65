#pragma once
// One sample of the grid cursor's trail: a faded copy of the cursor's rectangle that lives a few
// frames.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

struct CursorMotionData {
    engine::Vector3 pos;
    // World units; z is 0.
    engine::Vector3 size;
    engine::Color color;
    int frameCD = 0;

    void Clone(const CursorMotionData& source) { *this = source; }
    void Reset() { frameCD = 0; }
    void SetAlpha(float alpha) { color.a = alpha; }
    void ElapseOneFrame(float alphaDelta) {
        color.a -= alphaDelta;
        --frameCD;
    }
    bool shouldRemove() const { return frameCD < 1; }
};
