#pragma once
// The cube boss as a template ("Bosses/Cube"): the block with its three shielded faces, weak spots,
// charge warnings and the boxes a player provokes a charge in, drawn as simple shapes, and beside it
// the ranges it hovers and charges in. Every place is relative to the spawn node it is made under.

class BossCubeTemplate {
public:
    BossCubeTemplate() = delete;

    static constexpr const char* kPath = "Bosses/Cube";
    static void Register();
};
