#pragma once
// The jellyfish boss as a template ("Bosses/JellyFish"): the body with its face, weaknesses, paddles,
// check boxes and anchors, drawn as simple shapes, and beside it the ranges it moves and attacks in.
// Every place is relative to the spawn node the copy is made under.

class BossJellyFishTemplate {
public:
    BossJellyFishTemplate() = delete;

    static constexpr const char* kPath = "Bosses/JellyFish";
    static void Register();
};
