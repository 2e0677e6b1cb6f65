#pragma once
// The play-test recorder's hooks, called by the level flows at starts, deaths, resets and finishes.
// Entries are kept only while a recording session is open in the game mode PlayLevel; nothing in the
// game opens one, so every hook does nothing in play. The hooks stay at their call sites so that a
// recorder can be put behind them.

class PlaytestRecorder {
public:
    PlaytestRecorder() = delete;

    static void RecordLevelStart() {}
    static void RecordDeath() {}
    static void RecordReset() {}
    static void RecordFinish() {}
    // Sends nothing.
    static void SendLevelAnalytics() {}
    static void StartRecordSessionStatic() {}
    static void EndRecordSessionStatic() {}
};
