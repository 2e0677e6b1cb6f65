#pragma once
// A tube connector that turns a quarter when its trigger turns on, and back when it turns off.

#include "game/gadgets/tubes/TubeConnectorUnit.h"

class RotTubeConnectorUnit : public TubeConnectorUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Rot Tube Connector";

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    static void RegisterTemplate();
};
