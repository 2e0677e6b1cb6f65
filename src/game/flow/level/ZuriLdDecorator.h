#pragma once
// The game's decoration of a built level: before play its wires follow their targets (lit with the
// target, coloured by the target's first source); after play they are unhooked again.

#include "Vesk.LD.Runtime/model/LdDecorator.h"

class ZuriLdDecorator : public LdDecorator {
public:
    void Process() override;
    void Remove() override;

    void HookWires();
    void RemoveWires();
    // The host of each key group; the key orbs hand their group in when they exist.
    void CheckKeyOrb() {}
};
