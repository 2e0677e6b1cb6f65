#pragma once
// A parent constraint's settings (sources and weight); it moves nothing yet.

#include "engine/core/Component.h"
#include "engine/core/ConstraintSource.h"

#include <vector>

namespace engine {

class ParentConstraint final : public Behaviour {
public:
    std::vector<ConstraintSource> sources;
    float weight = 1.0f;
    bool constraintActive = true;
    bool locked = false;

    int AddSource(ConstraintSource source) {
        sources.push_back(std::move(source));
        return int(sources.size()) - 1;
    }
};

} // namespace engine
