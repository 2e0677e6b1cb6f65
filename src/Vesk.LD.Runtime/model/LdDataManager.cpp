#include "Vesk.LD.Runtime/model/LdDataManager.h"

#include "engine/core/StaticReset.h"

bool LdDataManager::IsExtraCamBoundsOn = false;

namespace {
const bool kReset = engine::StaticReset::Register([] { LdDataManager::IsExtraCamBoundsOn = false; });
} // namespace
