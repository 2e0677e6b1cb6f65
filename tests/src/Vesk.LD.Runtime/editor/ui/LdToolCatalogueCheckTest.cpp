// The shipped catalogue's editor part and its content check: every placeable kind has a tool entry
// and sits in one of the four groups, the quick actions are the game handler's keys, and a broken
// catalogue fails the check with one problem per fault.

#include "Vesk.LD.Runtime/editor/ui/LdToolCatalogueCheck.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUi.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Resources.h"
#include "game/flow/editor/LdEditQuickActionControl.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the catalogue check twice: first on the catalogue that ships, then on a small JSON
// catalogue registered under the same resource path. Check writes its findings into a
// ContentReport, and ProblemLines turns them into plain strings, so a whole report can be compared
// at once, order included. The first test goes on to read the shipped data through UnitSettings,
// since an empty report alone would not show that the lookups give the right tools.
class LdToolCatalogueCheckTest : public engine::testing::EngineTest {};

// Joins item and reason as "item: reason" in report order, which makes the order of the problems
// part of what the second test expects.
std::vector<std::string> ProblemLines(const engine::ContentReport& report) {
    std::vector<std::string> lines;
    for (const auto& problem : report.problems())
        lines.push_back(problem.item + ": " + problem.reason);
    return lines;
}

TEST_F(LdToolCatalogueCheckTest, TheShippedCatalogueOffersEveryPlaceableKindInOneGroup) {
    engine::ContentReport report;
    LdToolCatalogueCheck::Check(report);
    EXPECT_TRUE(report.problems().empty()) << ::testing::PrintToString(ProblemLines(report));

    // The singleton is set up before the static lookups below; the asset itself is read
    // separately, to walk its groups and its prefab list.
    UnitSettings::InitSingleton();
    const std::shared_ptr<UnitSettings> asset = UnitSettings::ReadFromDisk();
    ASSERT_TRUE(asset);
    // A multiset keeps repeats, so a kind listed in two groups counts 2 and fails just as one
    // listed nowhere does with 0.
    std::multiset<UnitType> grouped;
    for (const ToolCatalogueEntry& group : asset->toolCatalogueList)
        for (const ToolOrderEntry& entry : group.data)
            grouped.insert(entry.type);
    for (const LdUnitPrefabEntry& entry : asset->prefabList) {
        // Every level holds exactly one level-data unit; it is never placed.
        if (entry.prefab.empty() || entry.type == UnitType::LevelData)
            continue;
        SCOPED_TRACE(UnitTypeExtensions::GetName(entry.type));
        const LdUnitType2ToolEntry tool = UnitSettings::GetToolEntry(entry.type);
        // Comparing the type as well catches a lookup that answers with another kind's entry.
        EXPECT_EQ(tool.type, entry.type);
        EXPECT_NE(tool.toolType, ToolType::None);
        EXPECT_EQ(grouped.count(entry.type), 1u);
    }
    // Sized kinds are painted, paths are spline-edited, fixed gadgets are placed and dragged out.
    struct Kind {
        UnitType type;
        ToolType tool;
        bool draggable;
    } kinds[] = {
        {UnitType::Wall, ToolType::UnitPaint, false},      {UnitType::Platform, ToolType::UnitPaint, false},
        {UnitType::TubeBody, ToolType::SplineEdit, false}, {UnitType::WireBody, ToolType::SplineEdit, false},
        {UnitType::Crate, ToolType::UnitPlace, true},      {UnitType::Button, ToolType::UnitPlace, true}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(UnitTypeExtensions::GetName(kind.type));
        EXPECT_EQ(UnitSettings::GetToolType(kind.type), kind.tool);
        EXPECT_EQ(UnitSettings::IsToolDraggable(kind.type), kind.draggable);
    }

    // The quick actions are the keys the game's handler answers, each once.
    std::vector<std::string> keys;
    for (const LdQuickActionEntry& action : UnitSettings::QuickActionList()) {
        EXPECT_FALSE(action.title.empty());
        keys.push_back(action.key);
    }
    std::vector<std::string> handled{
        LdEditQuickActionControl::PLANT_GRASS_PREVIEW, LdEditQuickActionControl::PERFORMANCE_OVERLAY,
        LdEditQuickActionControl::RATIO_CHECK,         LdEditQuickActionControl::CONSOLE,
        LdEditQuickActionControl::UNIT_ANALYZER,       LdEditQuickActionControl::CONTROL_MAPPER,
        LdEditQuickActionControl::EXTRA_CAM_BOUNDS,    LdEditQuickActionControl::SYNC_LOCALIZATION,
        LdEditQuickActionControl::TOGGLE_HIDDEN_AREA};
    // Both lists are sorted, so the catalogue may order its actions freely. Repeats survive the
    // sort: a key listed twice, or one missing, still makes the lists differ.
    std::sort(keys.begin(), keys.end());
    std::sort(handled.begin(), handled.end());
    EXPECT_EQ(keys, handled);
}

TEST_F(LdToolCatalogueCheckTest, ABrokenCatalogueFailsWithOneProblemPerFault) {
    const std::string json = R"({
      "prefabList": [{"type": "Wall", "layer": "Wall", "prefab": "Units/Wall"}, {"type": "Crate", "layer": "Base"}],
      "toolList": [{"type": "Wall", "toolType": "UnitPaint"}, {"type": "Crate", "toolType": "UnitPlace"},
                   {"type": "Gadget"}],
      "toolOrderList": [{"type": "Wall"}, {"type": "Glass"}],
      "toolCatalogueList": [{"title": "Main", "data": [{"type": "Wall"}, {"type": "Button"}]},
                            {"title": "New", "data": []}, {"title": "Misc", "data": []}]
    })";
    // Registered before Check runs, so that the check reads this text in place of the shipped
    // catalogue. The lambda holds its own copy of the string.
    engine::Resources::Register<UnitSettings>(UnitSettings::kResourcePath,
                                              [json] { return UnitSettings::Parse(json, "test catalogue"); });
    // The unknown name is also raised as an error of its own, so it is announced before the check
    // starts.
    ExpectError("unknown UnitType \"Gadget\"");
    engine::ContentReport report;
    LdToolCatalogueCheck::Check(report);
    // Wall is complete and gives no line. Crate has a prefab entry without a prefab, so its tool
    // lacks a template; its absence from the groups adds no second line. Glass and Button are
    // listed without a tool entry, and of the groups only Main, New and Misc exist. The index in
    // "toolList[2]" counts from zero.
    EXPECT_EQ(ProblemLines(report),
              (std::vector<std::string>{"toolList[2] \"Gadget\": names an unknown unit kind",
                                        "toolList Crate: names a kind without a template",
                                        "toolOrderList Glass: has no tool entry",
                                        "toolCatalogueList \"Main\" Button: has no tool entry",
                                        "toolCatalogueList: has no group \"Deprecated\" for its tab"}));
}

} // namespace
