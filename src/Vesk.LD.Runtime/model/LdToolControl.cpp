#include "Vesk.LD.Runtime/model/LdToolControl.h"

#include "engine/core/StaticReset.h"

bool LdToolControl::OutlineEnable = true;

namespace {

const bool kReset = engine::StaticReset::Register([] { LdToolControl::OutlineEnable = true; });

} // namespace
