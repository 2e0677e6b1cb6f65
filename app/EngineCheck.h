#pragma once
// The engine's own smoke scene: a turning root with a child, reporting what it did at quit.

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class EngineCheckSpinner : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    int64_t updates = 0;
};

namespace EngineCheck {
void Build(engine::Scene& scene);
}
