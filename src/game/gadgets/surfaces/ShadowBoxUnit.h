#pragma once
// A backdrop box sized to its rectangle.

#include "Vesk.LD.Runtime/model/Unit.h"

class ShadowBoxUnit : public Unit {
public:
    engine::Ref<engine::Transform> visualTF;

    void UpdateVisual() override;

    static void RegisterTemplate();
};
