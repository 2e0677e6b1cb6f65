#pragma once
// One end of a path unit: a small unit of its own on the grid, so that a path can be picked and
// dragged by either end; everything else done to an end goes to its path.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Vector2.h"

class SplineBaseUnit;

class SplineHeadUnit : public Unit {
public:
    engine::Ref<SplineBaseUnit> bodyUnit;
    // The end's offset from the path's spline.
    engine::Vector2 motionOffset;

    void UpdateVisual() override {}
    void DeleteEvent() override;
    Unit* CloneUnit() override;
    Unit* GetSelectUnit() override;
    void SetHoverHighLight(bool on) override;
    void SetHighLight(bool on) override;
    void ToggleState(const std::string& key, int toggleIndex) override;
    int GetToggleState(const std::string& key) const override;
    virtual void SetHeadStyle(int /*style*/) {}
    void SetOffset(engine::Vector2 offset) { motionOffset = offset; }
};
