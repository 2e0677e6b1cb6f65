#pragma once
// A tube connector that puts the cat into speed mode when the cat leaves it, by a tube or a mouth.

#include "game/gadgets/tubes/TubeConnector.h"

class SpeedyTubeConnector : public TubeConnector {
public:
    void PostExitTubeConnector() override;
};
