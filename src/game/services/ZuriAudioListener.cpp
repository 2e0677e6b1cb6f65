/*
 * Makes the listener that awoke last the shared instance.
 */
#include "game/services/ZuriAudioListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

engine::Ref<ZuriAudioListener> ZuriAudioListener::instance;

namespace {
const bool kStaticsReset = engine::StaticReset::Register([] { ZuriAudioListener::instance = nullptr; });
} // namespace

void ZuriAudioListener::Awake() {
    // The comparison with this keeps a listener that is already the instance from destroying its
    // own object.
    if (ZuriAudioListener* older = instance.Get(); older && older != this)
        engine::Destroy(older->gameObject());
    instance = this;
}
