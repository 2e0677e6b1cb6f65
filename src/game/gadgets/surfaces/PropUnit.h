#pragma once
// The level unit of a knock-down prop: a small standing shape that falls over when a player brushes it.

#include "Vesk.LD.Runtime/model/Unit.h"

class KnockDownableObject;

class PropUnit : public Unit {
public:
    engine::Ref<KnockDownableObject> prop;

    static void RegisterTemplate();
};
