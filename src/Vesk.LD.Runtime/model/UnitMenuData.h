#pragma once
// A unit kind's edit menu: its toggles (one label per state) and its text-input properties.

#include <memory>
#include <string>
#include <vector>

struct ToggleButtonData {
    std::string key;
    std::string menuString;
    std::vector<std::string> toggleString;
    int GetToggleCount() const { return static_cast<int>(toggleString.size()); }
};

struct LdUnitInputButtonData {
    std::string key;
    std::string title;
};

struct UnitMenuData {
    std::vector<ToggleButtonData> toggleButtonData;
    std::vector<LdUnitInputButtonData> inputButtonData;

    int toggleCount() const { return static_cast<int>(toggleButtonData.size()); }
    int inputButtonCount() const { return static_cast<int>(inputButtonData.size()); }
    // Assets are made only by the authoring tools.
    static std::shared_ptr<UnitMenuData> Create(const std::string&) { return nullptr; }
};
