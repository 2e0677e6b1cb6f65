#pragma once
// The game's decoration of a built level: before play its wires follow their targets (lit with the
// target, coloured by the target's first source) and each key group gets its host orb; after play the wires
// are unhooked again.

#include "Vesk.LD.Runtime/model/LdDecorator.h"

class ZuriLdDecorator : public LdDecorator {
public:
    void Process() override;
    void Remove() override;

    void HookWires();
    void RemoveWires();
    // The host of each key group: the first orb with targets, in unit order, counts its group.
    void CheckKeyOrb();
};
