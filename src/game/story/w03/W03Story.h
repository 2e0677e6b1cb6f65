#pragma once
// World three's story components of "scene.json": "PfW03BeginGameFlow" (the kidnap, W03 L01) and
// "PfW03RebornGameFlow" (the reborn machine, W03 L02), each making its props and finding its scene
// objects through the level's key references.

class W03Story {
public:
    W03Story() = delete;

    static void Register();
};
