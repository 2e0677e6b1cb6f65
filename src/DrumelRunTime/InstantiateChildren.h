#pragma once
// Keeps its own object at a number of children copied from a template: missing copies are added,
// extra children destroyed.

#include "engine/core/Component.h"
#include "engine/core/Template.h"

#include <memory>

class InstantiateChildren : public engine::Behaviour {
public:
    static constexpr const char* FullName = "InstantiateChildren";

    std::shared_ptr<engine::Template> prefab;
    int count = 0;
    // Set while another component drives the count.
    bool validating = false;

    void SetCount(int n);
    // Nothing without a template. The program always runs in play mode, so extra children always go,
    // from the last down to index `count` (at the end of the frame).
    void Rebuild();
};
