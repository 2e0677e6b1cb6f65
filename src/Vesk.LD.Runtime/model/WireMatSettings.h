#pragma once
// The materials of a wire's shell, head lights and body per theme key.

#include "Vesk.LD.Runtime/model/MaterialThemeEntry.h"

struct WireMatSettings {
    MaterialThemeListEntry shellMatSlot;
    MaterialThemeListEntry headLightOffMatSlot;
    MaterialThemeListEntry headLightOnKittyMatSlot;
    MaterialThemeListEntry headLightOnToastMatSlot;
    MaterialThemeListEntry bodyLightOffFrontMatSlot;
    MaterialThemeListEntry bodyLightOffBackMatSlot;
    MaterialThemeListEntry bodyLightOnKittyMatSlot;
    MaterialThemeListEntry bodyLightOnToastMatSlot;
};
