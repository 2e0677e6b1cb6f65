#pragma once
// The materials of a wire's shell, head lights and body per theme key.

#include "Vesk.LD.Runtime/model/MaterialThemeEntry.h"

#include <memory>

struct WireMatSettings {
    static constexpr const char* kResourcePath = "Misc/Wire Mat Settings";

    MaterialThemeListEntry shellMatSlot;
    MaterialThemeListEntry headLightOffMatSlot;
    MaterialThemeListEntry headLightOnKittyMatSlot;
    MaterialThemeListEntry headLightOnToastMatSlot;
    MaterialThemeListEntry bodyLightOffFrontMatSlot;
    MaterialThemeListEntry bodyLightOffBackMatSlot;
    MaterialThemeListEntry bodyLightOnKittyMatSlot;
    MaterialThemeListEntry bodyLightOnToastMatSlot;

    // The shipped asset: plain colours under the default theme's key.
    static std::shared_ptr<WireMatSettings> Default();
};
