#pragma once
// The game's shared play counters (four of them travel with the progress file), the frame-rate
// target of the play scenes and the flag of mirrored play.

#include <cstdint>

class GameStats {
public:
    static int32_t ZuriJumpTimes;
    // Never stored: counts from 0 in every run.
    static int32_t ToastJumpTimes;
    static int32_t DisassembleTimes;
    static int32_t UseHintTimes;
    static int32_t UseSkipTimes;
    static int32_t FPS;
    static bool IsMirrorX;

    // The engine targets `FPS` with vsync off, so the target and not the display paces the frames.
    static void UpdateFPS();
};
