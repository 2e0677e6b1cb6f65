#pragma once
// The play scenes' clocks in unscaled seconds: the level's, the world's and the speed run's, kept as
// class-wide values across scenes. A level's time goes into the progress record's play time once
// per start of the level.

#include "engine/events/EventListener.h"

#include <string>

class LevelTimer : public engine::EventListener {
public:
    static float LevelPastTime;
    static float WorldPastTime;
    static float SpeedRunPastTime;
    static bool IsSpeedRunOn;
    static bool IsWorldTimeOn;
    static std::string WorldKey;

    bool updating = false;

    void Update() override;

    void OnPlayStart();
    void OnRollerStart();
    void OnSpeedRunStart();
    void OnSpeedRunReset();
    void OnSpeedRunEnd();
    void OnExitSettings();
    void OnPlayEnd();

    static void ResetStatics();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // Starts the world clock again when the level belongs to another world than the last.
    static void CheckWorld();

    // The level's time is still to be added to the play time; set again by each start.
    bool timeToAdd_ = false;
};
