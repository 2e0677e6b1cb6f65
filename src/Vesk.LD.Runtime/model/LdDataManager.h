#pragma once
// The static level library of the editor. So far only the preference the level model reads.

struct LdDataManager {
    // Camera-bounds units also show their extra safe-bound frames.
    static bool IsExtraCamBoundsOn;
};
