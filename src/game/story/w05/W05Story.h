#pragma once
// World five's story components of "scene.json": "PfGameEnding" (the ending walk and the credits,
// W05 L02).

class W05Story {
public:
    W05Story() = delete;

    static void Register();
};
