#pragma once
// Something the flying toast breaks: each sweep of the toast's spin attack that meets it calls
// `Damage`. What breaking does is the gadget's own.

#include "engine/core/Component.h"

class Damagable : public engine::Behaviour {
public:
    virtual void Damage();
    int damageCount() const { return damageCount_; }

private:
    int damageCount_ = 0;
};
