#pragma once
// One button's presses as seen by a screen that became active at a known frame: only a press that
// went down in a later frame counts, so the key that opened the screen (or closed the one before it)
// does nothing here, however long it is held. A long press is then one of a counted press, since it
// is timed from that press's own start.
//
// `Track` is called once per frame while the screen is active, with the button's edges of the frame.

#include "engine/core/Time.h"

#include <cstdint>

class LdPressGate {
public:
    // From now on: a press held at this moment stays uncounted to its release.
    void Arm() {
        armedFrame_ = engine::Time::frameCount();
        counted_ = false;
    }
    // True while the current press counts, its release frame included.
    bool Track(bool down, bool up) {
        if (down)
            counted_ = engine::Time::frameCount() > armedFrame_;
        const bool counted = counted_;
        if (up)
            counted_ = false;
        return counted;
    }
    bool counted() const { return counted_; }

private:
    int64_t armedFrame_ = INT64_MAX;
    bool counted_ = false;
};
