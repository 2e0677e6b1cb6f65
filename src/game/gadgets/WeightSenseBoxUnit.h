#pragma once
// The level unit of a weight box: sizes the box to its rectangle, stores the Binary move's offset as
// its one vector entry and the sense type under "sense type", carries its child units on the box in
// play and returns them to itself on every reset.

#include "Vesk.LD.Runtime/model/Unit.h"

#include <string>

class WeightSenseBox;

class WeightSenseBoxUnit : public Unit {
public:
    static constexpr const char* SENSE_TYPE = "sense type";

    engine::Ref<WeightSenseBox> box;

    void InitVector3Data(UnitData& record) override;
    void ValidateRawData() override;
    void LoadVector3Data() override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void EnterPlayState() override;
    void ResetState() override;
    void SaveBinaryOffsetToUnitData();

    static void RegisterTemplate();

private:
    engine::Vector3 templateOffset_;
    bool templateOffsetTaken_ = false;
};
