#pragma once
// One end of a path unit: a small unit of its own on the grid, so that a path can be picked and
// dragged by either end; everything else done to an end goes to its path.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Vector2.h"
#include "engine/spline/SplinePositioner.h"

class SplineBaseUnit;

class SplineHeadUnit : public Unit {
public:
    engine::Ref<SplineBaseUnit> bodyUnit;
    // Keeps the end on its path's spline.
    engine::Ref<engine::SplinePositioner> positioner;

    void UpdateVisual() override {}
    void DeleteEvent() override;
    Unit* CloneUnit() override;
    Unit* GetSelectUnit() override;
    void SetHoverHighLight(bool on) override;
    void SetHighLight(bool on) override;
    void ToggleState(const std::string& key, int toggleIndex) override;
    int GetToggleState(const std::string& key) const override;
    virtual void SetHeadStyle(int /*style*/) {}
    void SetOffset(engine::Vector2 offset);
    // The path may have changed while editing; play starts with the end on its current spline.
    void EnterPlayState() override;
    void MarkDirty() override;
};
