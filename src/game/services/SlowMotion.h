#pragma once
// The time-scale arbiter's accessibility slow motion; for now only its scale, which the settings
// load and store.

class SlowMotion {
public:
    // The time scale while accessibility slow motion is on; the settings keep it within 0.1 to 0.8.
    static inline float A11yScale = 0.1f;
};
