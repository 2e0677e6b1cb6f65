#include "game/ui/menus/InGameUIManager.h"

#include "engine/core/StaticReset.h"

bool InGameUIManager::ListenToInput = true;
bool InGameUIManager::IsInSettings = false;

namespace {

const bool kReset = engine::StaticReset::Register([] {
    InGameUIManager::ListenToInput = true;
    InGameUIManager::IsInSettings = false;
});

} // namespace
