#include "Vesk.LD.Runtime/model/TileThemeManager.h"

#include "engine/core/StaticReset.h"

int32_t TileThemeManager::ThemeIndex = 0;
int32_t TileThemeManager::ThemeNumber = 0;
std::string TileThemeManager::ThemeKey = TileThemeManager::DefaultTheme;

namespace {
const bool kReset = engine::StaticReset::Register([] {
    TileThemeManager::ThemeIndex = 0;
    TileThemeManager::ThemeNumber = 0;
    TileThemeManager::ThemeKey = TileThemeManager::DefaultTheme;
});
} // namespace
