#pragma once
// The one-time migration of the older encrypted files to their raw twins. The run calls it at its
// start, before any save file is open; the component runs it again when enabled and then finds
// nothing left to do.

#include "engine/core/Component.h"

#include <array>

class VeskSaveFixer : public engine::Behaviour {
public:
    static constexpr int ExecutionOrder = 99999999;

    struct Pair {
        const char* older;
        const char* twin;
    };
    static constexpr std::array<Pair, 3> kPairs{{
        {"Save V2/GameSettings.es3", "Save V2/GameSettings Raw.es3"},
        {"Save V2/MiniGames.es3", "Save V2/MiniGames Raw.es3"},
        {"Save V2/Playtest.es3", "Save V2/Playtest Raw.es3"},
    }};

    // Migrates every pair whose twin is missing and whose older file exists. A failing pair is logged
    // and stays for the next run; a twin already open in the save layer is left alone (writing it
    // would be overwritten by that open object's next save).
    static void Run();

    void OnEnable() override { Run(); }
};
