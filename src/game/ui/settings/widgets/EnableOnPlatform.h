#pragma once
// Shows its object only on one kind of platform: phones with `onMobile` set, desktops without.

#include "engine/core/Component.h"

class EnableOnPlatform : public engine::Behaviour {
public:
    bool onMobile = true;

    void Start() override;
};
