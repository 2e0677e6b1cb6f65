#pragma once
// A material pair kept with a course object for the course's authors; changing it does nothing in
// play.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

class RollerMatChanger : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> sourceMat;
    std::shared_ptr<engine::Material> targetMat;

    void Changed() {}
};
