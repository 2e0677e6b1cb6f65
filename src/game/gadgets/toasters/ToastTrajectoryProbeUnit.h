#pragma once
// The level unit of a shaft probe (an editor tool): an outlined rectangle with one probe jumping first
// to the left and one to the right ("facing" 0 both, 1 the left one, 2 the right one). It occupies
// only the border cells of its rectangle, so units can be placed inside the shaft it tests, and it
// hides in play.

#include "Vesk.LD.Runtime/model/Unit.h"

class ToastTrajectoryProbe;
namespace engine {
class Rectangle;
}

class ToastTrajectoryProbeUnit : public Unit {
public:
    static constexpr const char* FACING_RIGHT = "facing";

    engine::Ref<ToastTrajectoryProbe> probeL;
    engine::Ref<ToastTrajectoryProbe> probeR;
    engine::Ref<engine::Rectangle> rectangle;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void EnterPlayState() override;
    void ResetState() override;
    void QuickToggle() override { Unit::QuickToggleDirection(FACING_RIGHT); }
    void AddToGrid(LayerGrid& grid) override;
    void RemoveFromGrid(LayerGrid& grid) override;
    // One-cell rectangles of the left and right columns and the top and bottom rows.
    std::vector<GridRect> BorderCells() const;

    static void RegisterTemplate();

private:
    void SetShown(bool shown);
};
