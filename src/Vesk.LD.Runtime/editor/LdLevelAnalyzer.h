#pragma once
// The editor's level analyser: while its canvas is active, a panel of the unit types the level uses
// (sorted by type value, leaving out what is not saved and the kinds every level holds); and the
// ratio check, which tells whether every room's framing rectangles end on walls at all four corners.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "Vesk.LD.Runtime/model/UnitType.h"

#include <vector>

class LdLevelAnalyzerGui;
class LdToolControl;

class LdLevelAnalyzer : public engine::Behaviour {
public:
    static constexpr const char* kAllValid = "All camera bounds ratio are valid";
    static constexpr const char* kSomeInvalid = "Some camera bounds ratio are invalid";

    engine::Ref<LdToolControl> tool;
    engine::Ref<LdLevelAnalyzerGui> gui;
    // The analyser is on exactly while this object is active.
    engine::Ref<engine::GameObject> extraCanvas;

    bool IsToolActive() const;
    void ToggleAnalyzer();
    // Refreshes the panel while the analyser is on.
    void Analyzer();
    void EnableAnalyzer();
    void DisableAnalyzer();
    // Shows its verdict as a notice and answers it. A level without rooms passes.
    bool RatioCheck();

    // The types the panel shows for the tool's level, in panel order.
    std::vector<UnitType> ShownUnitTypes() const;
};
