/*
 * Defines the shared counters and settings with their starting values and registers a callback
 * that restores them; UpdateFPS hands the current FPS to the engine, so a changed FPS has no
 * effect until it is called.
 */
#include "Vesk.LD.Runtime/model/GameStats.h"

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

int32_t GameStats::ZuriJumpTimes = 0;
int32_t GameStats::ToastJumpTimes = 0;
int32_t GameStats::DisassembleTimes = 0;
int32_t GameStats::UseHintTimes = 0;
int32_t GameStats::UseSkipTimes = 0;
int32_t GameStats::FPS = 120;
bool GameStats::IsMirrorX = false;

namespace {

// These values must match the definitions above.
const bool kReset = engine::StaticReset::Register([] {
    GameStats::ZuriJumpTimes = 0;
    GameStats::ToastJumpTimes = 0;
    GameStats::DisassembleTimes = 0;
    GameStats::UseHintTimes = 0;
    GameStats::UseSkipTimes = 0;
    GameStats::FPS = 120;
    GameStats::IsMirrorX = false;
});

} // namespace

void GameStats::UpdateFPS() {
    engine::Time::SetTargetFrameRate(FPS);
    engine::Time::SetVSync(false);
}
