#pragma once
// The level unit of a damagable block: the pose at every play start is the one its reset returns to.

#include "Vesk.LD.Runtime/model/Unit.h"

class DamagableObject;

class DamagableUnit : public Unit {
public:
    engine::Ref<DamagableObject> damagableObject;

    void EnterPlayState() override;
    void ResetState() override;

    static void RegisterTemplate();
};
