#pragma once
// Keeps one listener of its kind alive across scene changes: the newest one removes the older one's
// whole object.

#include "engine/core/Component.h"

class ZuriAudioListener : public engine::Behaviour {
public:
    // The one that is alive.
    static engine::Ref<ZuriAudioListener> instance;

    void Awake() override;
};
