#pragma once
// The level unit of a jelly block: its collider (on the jelly-block layer) and its sized look follow
// the cell rectangle.

#include "Vesk.LD.Runtime/model/Unit.h"

class JellyBlock;
class SliceVisual;

class JellyBlockUnit : public Unit {
public:
    engine::Ref<engine::Transform> colliderTF;
    engine::Ref<SliceVisual> sliceVisual;
    engine::Ref<JellyBlock> jelly;

    void UpdateVisual() override;

    static void RegisterTemplate();
};
