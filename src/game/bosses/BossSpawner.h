#pragma once
// Makes a boss from its template under its own object when it starts, then hands the copy to the
// scene's set-up. A level scene's components are built while the scene wakes; a copy made then would
// miss its start, so the copy waits for this one.

#include "engine/core/Component.h"
#include "engine/core/Template.h"

#include <functional>
#include <memory>

class BossSpawner : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> source;
    std::function<void(engine::GameObject& copy)> configure;
    engine::Ref<engine::GameObject> copy;

    void Start() override;
};
