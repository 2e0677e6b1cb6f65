#include "game/ui/keybinding/KeyBindingDataStore.h"

#include "engine/core/StaticReset.h"

::KeyBindingLayoutType KeyBindingDataStore::KeyBindingLayoutType = ::KeyBindingLayoutType::Unknown;

namespace {
const bool gResetRegistered = engine::StaticReset::Register(
    [] { KeyBindingDataStore::KeyBindingLayoutType = ::KeyBindingLayoutType::Unknown; });
} // namespace
