#pragma once
// Clips its children to its rect, in drawing and in hit testing: what lies outside is neither drawn
// nor hit.

#include "engine/core/Component.h"

namespace engine::ui {

class RectMask2D final : public Behaviour {
public:
    RectMask2D() { ++live_; }
    ~RectMask2D() override { --live_; }
    // Masks in memory: with none, drawing and hit tests look for none.
    static bool any() { return live_ > 0; }

private:
    static inline int live_ = 0;
};

} // namespace engine::ui
