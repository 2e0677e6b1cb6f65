#include "Vesk.LD.Runtime/editor/LdCurtain.h"

void LdCurtain::Awake() {
    if (LdCurtain* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
}

void LdCurtain::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}
