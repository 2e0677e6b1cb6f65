#pragma once
// Sizes its own object to what its content asks for (minimum or preferred), per axis.

#include "engine/core/Component.h"

namespace engine::ui {

class ContentSizeFitter final : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace engine::ui
