/*
 * Counts level, world and speed run time and hands finished level time to the play time total.
 * Game events drive it: start events set updating, Update then adds each frame's time, and end
 * events clear updating again. The clocks are static and so outlive a single timer component,
 * while updating and timeToAdd_ belong to the instance. CheckWorld compares the current theme with
 * the last one to decide whether the world clock begins anew.
 */
#include "game/services/LevelTimer.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"

float LevelTimer::LevelPastTime = 0;
float LevelTimer::WorldPastTime = 0;
float LevelTimer::SpeedRunPastTime = 0;
bool LevelTimer::IsSpeedRunOn = false;
bool LevelTimer::IsWorldTimeOn = false;
std::string LevelTimer::WorldKey = "W00";

namespace {
// The clocks are static, so they need this hook to return to their starting values on a static
// reset.
const bool kReset = engine::StaticReset::Register(&LevelTimer::ResetStatics);
}

void LevelTimer::ResetStatics() {
    LevelPastTime = 0;
    WorldPastTime = 0;
    SpeedRunPastTime = 0;
    IsSpeedRunOn = false;
    IsWorldTimeOn = false;
    WorldKey = "W00";
}

const engine::ListenerTable& LevelTimer::Listeners() const {
    (void)kReset;
    // Built on the first call and shared by all instances; it holds member function pointers, not
    // a particular timer.
    static const engine::ListenerTable table{
        engine::On<&LevelTimer::OnPlayStart>("OnPlayStart", {GameEvent::ContainerFlowInit}),
        engine::On<&LevelTimer::OnRollerStart>("OnRollerStart", {GameEvent::RollerIntroEnd}),
        engine::On<&LevelTimer::OnSpeedRunStart>("OnSpeedRunStart", {GameEvent::SpeedRunTimerStart}),
        engine::On<&LevelTimer::OnSpeedRunReset>("OnSpeedRunReset", {GameEvent::SpeedRunTimerReset}),
        engine::On<&LevelTimer::OnSpeedRunEnd>("OnSpeedRunEnd", {GameEvent::SpeedRunTimerEnd}),
        engine::On<&LevelTimer::OnExitSettings>("OnExitSettings", {GameEvent::ExitSettings}),
        engine::On<&LevelTimer::OnPlayEnd>(
            "OnPlayEnd", {GameEvent::PlayerEnterExitPortal, GameEvent::PlayerEnterEntranceTube,
                          GameEvent::PlayerEnterExitArea, GameEvent::RollerEndingLaunch, GameEvent::SkipLevel,
                          GameEvent::ExitLevelWithoutFinish}),
    };
    return table;
}

void LevelTimer::Update() {
    if (!updating)
        return;
    // Unscaled time keeps the clocks running at real speed when the game's time scale changes.
    const float delta = engine::Time::unscaledDeltaTime();
    LevelPastTime += delta;
    // This advances whenever the timer is updating, in a speed run or not; OnSpeedRunStart zeroes
    // it so that earlier play does not count.
    SpeedRunPastTime += delta;
    if (IsWorldTimeOn)
        WorldPastTime += delta;
}

void LevelTimer::CheckWorld() {
    // Within the same world the clock is left alone, so its time carries on from level to level.
    if (TileThemeManager::ThemeKey == WorldKey)
        return;
    WorldPastTime = 0;
    IsWorldTimeOn = true;
    WorldKey = TileThemeManager::ThemeKey;
}

void LevelTimer::OnPlayStart() {
    updating = true;
    timeToAdd_ = true;
    LevelPastTime = 0;
    CheckWorld();
}

// Unlike OnPlayStart this keeps LevelPastTime, so the level clock goes on from its present value.
void LevelTimer::OnRollerStart() {
    updating = true;
    timeToAdd_ = true;
    CheckWorld();
}

void LevelTimer::OnSpeedRunStart() {
    IsSpeedRunOn = true;
    updating = true;
    timeToAdd_ = true;
    LevelPastTime = 0;
    WorldPastTime = 0;
    SpeedRunPastTime = 0;
}

void LevelTimer::OnSpeedRunReset() {
    IsSpeedRunOn = false;
    updating = false;
    LevelPastTime = 0;
    WorldPastTime = 0;
    SpeedRunPastTime = 0;
}

void LevelTimer::OnSpeedRunEnd() {
    IsSpeedRunOn = false;
    updating = false;
}

void LevelTimer::OnExitSettings() {
    // Turning the timer option off during a run ends it through the event, which the table above
    // maps to OnSpeedRunReset.
    if (IsSpeedRunOn && !GameSettings::instance()->SpeedRunTimer)
        GameUtil::Dispatch(this, GameEvent::SpeedRunTimerReset);
}

void LevelTimer::OnPlayEnd() {
    // Several end events can follow one start. If a level ends at 40 seconds, the first event adds
    // 40 and clears the flag, and a second adds nothing until another start sets it again.
    if (timeToAdd_) {
        GameProgress::AddTotalGameTime(LevelPastTime);
        timeToAdd_ = false;
    }
    updating = false;
}
