#pragma once
// World four's story components of "scene.json": "PfW04BeginDurezo" and "PfW04EndingDurezo" (the
// copy-cat scenes) and "PfMetalCatHead", each making its props.

class W04Story {
public:
    W04Story() = delete;

    static void Register();
};
