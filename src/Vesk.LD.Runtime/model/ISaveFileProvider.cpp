#include "Vesk.LD.Runtime/model/ISaveFileProvider.h"

#include "engine/core/StaticReset.h"

namespace {

std::shared_ptr<ISaveFileProvider>& Slot() {
    static std::shared_ptr<ISaveFileProvider> provider;
    return provider;
}

const bool kReset = engine::StaticReset::Register([] { Slot().reset(); });

} // namespace

void ISaveFileProvider::Register(std::shared_ptr<ISaveFileProvider> provider) {
    (void)kReset;
    Slot() = std::move(provider);
}

ISaveFileProvider* ISaveFileProvider::Registered() {
    return Slot().get();
}
