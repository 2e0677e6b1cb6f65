/*
 * Exercises the rules for unit kinds and layers, the catalogue tables built from JSON, and the
 * quick edits made to a placed unit. Most catalogue tests hand a JSON text to UseCatalogue, which
 * builds the tables that the static UnitSettings lookups then answer from; expected errors are
 * announced before the load that raises them. Those tables are shared state, so the tests need a
 * fixture that starts each one afresh. The last part listens to the model's edit events and checks
 * the rectangle a unit has at each of them.
 */
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "Vesk.LD.Runtime/model/UnitDefault.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "Vesk.LD.Runtime/model/UnitRegister.h"
#include "Vesk.LD.Runtime/model/UnitUtil.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"
#include "support/EngineTest.h"

#include "engine/core/Template.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

using engine::Vector2Int;
using model_test::MakeUnit;
using model_test::UseCatalogue;

class CatalogueTest : public engine::testing::EngineTest {};

TEST(UnitTypeRules, CataloguesAndPredicates) {
    // Pairs of a kind and its expected group. Deadly belongs to no group and gives None, while
    // Damagable is its own group.
    const std::pair<UnitType, UnitType> catalogues[] = {
        {UnitType::Deadly, UnitType::None},
        {UnitType::None, UnitType::None},
        {UnitType::ToastFloatingSoul, UnitType::Prop},
        {UnitType::RedPortal, UnitType::Exit},
        {UnitType::Platform, UnitType::Wall},
        {UnitType::KittyHoldSwitch, UnitType::Button},
        {UnitType::HintSprite, UnitType::ToolMisc},
        {UnitType::Dialog, UnitType::Misc},
        {UnitType::GravityGroundRack, UnitType::DecorationBack},
        {UnitType::Damagable, UnitType::Damagable},
    };
    for (auto [type, catalogue] : catalogues)
        EXPECT_EQ(UnitTypeExtensions::GetCatalog(type), catalogue) << UnitTypeExtensions::GetName(type);
    // No catalogue at 2048 + 32, and the XOR test compares unsigned.
    EXPECT_EQ(UnitTypeExtensions::GetCatalog(static_cast<UnitType>(-256)), UnitType::None);

    // The name prefix does not decide: PlayerCheckPoint begins like the players but is not one.
    EXPECT_TRUE(UnitTypeExtensions::IsPlayer(UnitType::PlayerZuri));
    EXPECT_FALSE(UnitTypeExtensions::IsPlayer(UnitType::PlayerCheckPoint));
    EXPECT_TRUE(UnitTypeExtensions::IsWall(UnitType::Platform));
    EXPECT_FALSE(UnitTypeExtensions::IsDeletable(UnitType::LevelData));
    EXPECT_FALSE(UnitTypeExtensions::IsMergable(UnitType::PlayerToast));
    EXPECT_TRUE(UnitTypeExtensions::IsDeletable(UnitType::Crate));
    EXPECT_FALSE(UnitTypeExtensions::ShouldLoadInContainer(UnitType::Note));
    EXPECT_TRUE(UnitTypeExtensions::IsSplineBody(UnitType::WireBody));
    // Only one of these two kitty kinds is a trigger source, so the test must tell them apart by
    // value and not by group alone.
    EXPECT_TRUE(UnitTypeExtensions::IsKittyTriggerSource(UnitType::KittyHoldSwitch));
    EXPECT_FALSE(UnitTypeExtensions::IsKittyTriggerSource(UnitType::KittyButton));

    // True means the kind is hidden. The two spline-like bodies differ: WireBody is hidden and
    // TubeBody is shown.
    const std::pair<UnitType, bool> hidden[] = {
        {UnitType::HintSprite, true},  {UnitType::TubeBody, false},
        {UnitType::WireBody, true},    {UnitType::Wall, true},
        {UnitType::Glass, false},      {UnitType::PlayerCheckPoint, true},
        {UnitType::PlayerKitty, true}, {UnitType::GeneralTriggerArea, true},
        {UnitType::Crate, false},
    };
    for (auto [type, expected] : hidden)
        EXPECT_EQ(UnitTypeExtensions::HideInLevelAnalyzer(type), expected)
            << UnitTypeExtensions::GetName(type);
}

TEST(UnitTypeRules, EnumerationValuesAndNames) {
    EXPECT_EQ(EnumInfoOf(UnitType{}).count, 91u);
    EXPECT_EQ(static_cast<int>(LDEvent::SetFolderTheme), 89);
    const engine::EnumInfo& events = EnumInfoOf(LDEvent{});
    ASSERT_EQ(events.count, 90u);
    // Event values run from 0 without a gap, so an entry's value equals its index and the last of
    // 90 is 89. An event inserted in the middle shifts the later ones and fails the fixed numbers
    // checked here.
    for (size_t i = 0; i < events.count; ++i)
        EXPECT_EQ(events.entries[i].value, static_cast<int32_t>(i)) << events.entries[i].name;
    EXPECT_EQ(static_cast<int>(LDEvent::MoveUnit), 57);
    // ToolType does have gaps: it holds 21 entries, yet one of them has the value 28. Its count
    // therefore cannot serve as an upper bound for its values.
    EXPECT_EQ(EnumInfoOf(ToolType{}).count, 21u);
    EXPECT_EQ(static_cast<int>(ToolType::UnitSelectMenu), 19);
    EXPECT_EQ(static_cast<int>(ToolType::TouchCanvasMove), 28);
    EXPECT_EQ(static_cast<int>(TagFilterType::NOT), 3);
    EXPECT_EQ(static_cast<int>(FolderFilterSortType::ModifyDate), 3);
    EXPECT_EQ(static_cast<int>(UnitDirection::DOWN), 3);
    EXPECT_EQ(static_cast<int>(ButtonType::EnterTrigger), 4);
    // 1048576 is 1 shifted left by 20. A layer is a single bit, which lets several be joined into
    // one mask.
    EXPECT_EQ(static_cast<int>(UnitLayer::CameraBounds), 1048576);
    EXPECT_EQ(UnitLayerMask::All, UnitLayerMask::Movable);
    // -1 has all 32 bits set, so All covers any layer bit, including ones added later.
    EXPECT_EQ(static_cast<int>(UnitLayerMask::All), -1);
    EXPECT_EQ(UnitLayerExtensions::GetName(UnitLayer::Base), "Layer Base");
    // The theme name is the kind's name, an underscore and the theme number.
    EXPECT_EQ(UnitSettings::GetUnitTypeThemeName(UnitType::PosGate, 0), "PosGate_0");
    EXPECT_EQ(UnitSettings::GetUnitTypeThemeKey(UnitType::PosGate, 3), 10253);
}

TEST(UnitLayerRules, Contains) {
    EXPECT_TRUE(UnitLayerExtensions::Contains(UnitLayer::Base | UnitLayer::Wall, UnitLayer::Wall));
    EXPECT_FALSE(UnitLayerExtensions::Contains(UnitLayerMask::Base, UnitLayer::Wall));
    // Contains asks whether all bits of the layer are in the mask. None has no bits, so it is
    // contained in any mask, even the empty one; a plain test for a non-zero overlap would give
    // false here.
    EXPECT_TRUE(UnitLayerExtensions::Contains(UnitLayerMask::None, UnitLayer::None));
    EXPECT_TRUE(UnitLayerExtensions::Contains(UnitLayerMask::Base, UnitLayer::None));
    EXPECT_TRUE(UnitLayerExtensions::Contains(UnitLayerMask::All, UnitLayer::CameraBounds));
}

TEST_F(CatalogueTest, ShippedCatalogueLoads) {
    // Loads the real catalogue instead of a JSON text, so these checks depend on its content and
    // stay few and general.
    UnitSettings::InitSingleton();
    EXPECT_EQ(UnitSettings::GetLayer(UnitType::Wall), UnitLayer::Wall);
    EXPECT_EQ(UnitSettings::GetLayer(UnitType::PlayerKitty), UnitLayer::Player);
    EXPECT_EQ(UnitSettings::GetLayer(UnitType::CameraBounds), UnitLayer::CameraBounds);
    EXPECT_TRUE(UnitLayerExtensions::Contains(UnitSettings::GetCollision(UnitType::Crate), UnitLayer::Wall));
    EXPECT_GT(UnitSettings::GetUnitLayerOrder(UnitLayer::Note),
              UnitSettings::GetUnitLayerOrder(UnitLayer::Base));
}

// Needs a start without tables left over from an earlier test, because the first two checks read
// the defaults.
TEST_F(CatalogueTest, LookupsAndTheirDefaults) {
    // Before any build every lookup gives its default.
    EXPECT_EQ(UnitSettings::GetLayer(UnitType::Wall), UnitLayer::Base);
    EXPECT_EQ(UnitSettings::GetCollision(UnitType::Wall), UnitLayerMask::All);

    // Registered before the catalogue is read, as a prefab path that cannot be found makes the
    // whole load fail.
    engine::Template::Register("Units/Wall", "Wall", [](engine::GameObject& go) { go.AddComponent<Unit>(); });
    UseCatalogue(R"({
      "prefabList": [{"type": "Wall", "prefab": "Units/Wall", "layer": "Wall"},
                     {"type": "Note", "layer": "Note"}],
      "toolList": [{"type": "Wall", "toolType": "UnitPaint", "isDraggable": true}],
      "toolOrderList": [{"type": "Wall"}],
      "toolCatalogueList": [{"title": "Blocks", "data": [{"type": "Wall"}]}],
      "unitLayerOrderList": ["Wall", "Base", "Player"],
      "unitCollisionList": [{"layer": "Wall", "mask": ["Wall", "Base"]}],
      "quickActionList": [{"key": "k", "title": "Quick"}]
    })");
    EXPECT_EQ(UnitSettings::GetLayer(UnitType::Wall), UnitLayer::Wall);
    EXPECT_EQ(UnitSettings::GetLayer(UnitType::Crate), UnitLayer::Base);
    // The mask array is joined bit by bit into one value.
    EXPECT_EQ(UnitSettings::GetCollision(UnitType::Wall), UnitLayer::Wall | UnitLayer::Base);
    // Crate has no prefab row, so it has no layer of its own to look a collision row up by, and
    // the default is everything.
    EXPECT_EQ(UnitSettings::GetCollision(UnitType::Crate), UnitLayerMask::All);
    // A layer without a collision row collides with everything.
    EXPECT_EQ(UnitSettings::GetCollision(UnitType::Note), UnitLayerMask::All);
    ASSERT_TRUE(UnitSettings::GetPrefab(UnitType::Wall));
    EXPECT_EQ(UnitSettings::GetPrefab(UnitType::Wall)->name, "Wall");
    // A prefab row may leave the prefab out: Note still gets its layer, but the lookup gives an
    // empty result that callers must check.
    EXPECT_FALSE(UnitSettings::GetPrefab(UnitType::Note));
    EXPECT_EQ(UnitSettings::GetToolType(UnitType::Wall), ToolType::UnitPaint);
    EXPECT_EQ(UnitSettings::GetToolType(UnitType::Note), ToolType::None);
    EXPECT_TRUE(UnitSettings::IsToolDraggable(UnitType::Wall));
    EXPECT_FALSE(UnitSettings::GetUnitPickable(UnitType::Note));
    // A kind without a toolList row gives an entry of type None, so callers test the type to see
    // whether a row exists.
    EXPECT_EQ(UnitSettings::GetToolEntry(UnitType::Note).type, UnitType::None);
    EXPECT_EQ(UnitSettings::GetSelectLayerMask(UnitType::Crate), UnitLayerMask::All);
    // Order counts from the end of the list: of three layers, Wall at index 0 gets 3 - 1 - 0 = 2
    // and Player at index 2 gets 0.
    EXPECT_EQ(UnitSettings::GetUnitLayerOrder(UnitLayer::Wall), 2);
    EXPECT_EQ(UnitSettings::GetUnitLayerOrder(UnitLayer::Player), 0);
    // Zone is not listed and also gets 0, so an order of 0 does not tell the last listed layer
    // from an unlisted one.
    EXPECT_EQ(UnitSettings::GetUnitLayerOrder(UnitLayer::Zone), 0);
    EXPECT_EQ(UnitSettings::ToolCatalogueList().at(0).title, "Blocks");
    EXPECT_EQ(UnitSettings::QuickActionList().at(0).title, "Quick");
    EXPECT_FALSE(UnitSettings::IsTriggerSource(UnitType::Wall));
}

TEST_F(CatalogueTest, IconsFallBackToThemeZero) {
    auto icon = std::make_shared<engine::Sprite>();
    icon->name = "Wall_0";
    // The icon path ends in the kind and the theme number. Only theme 0 is registered for Wall,
    // and nothing for Glass.
    engine::Resources::Register<engine::Sprite>("Misc/ToolIcons/Wall_0", [icon] { return icon; });
    UseCatalogue(R"({"toolList": [{"type": "Wall", "toolType": "UnitPaint"}, {"type": "Glass"}]})");
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Wall, 0), icon);
    // There is no Wall_3, so the lookup falls back to Wall_0 and returns the very same sprite.
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Wall, 3), icon);
    EXPECT_EQ(UnitSettings::GetToolEntry(UnitType::Wall).sprite(), icon);
    // With neither Glass_3 nor Glass_0 present the result is null, and no error is expected.
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Glass, 3), nullptr);
}

TEST_F(CatalogueTest, BadCataloguesKeepTheTables) {
    // A good catalogue goes in first; its values are the ones each failed load must leave in
    // place.
    UseCatalogue(model_test::kSmallCatalogue);
    ASSERT_EQ(UnitSettings::GetLayer(UnitType::Wall), UnitLayer::Wall);

    struct Case {
        const char* json;
        const char* error;
    };
    // Covers repeated rows in four lists, unknown names, a prefab that cannot be found and text
    // that breaks off. Several cases would give Wall the layer Base if a failed load replaced even
    // part of the tables.
    const Case cases[] = {
        {R"({"prefabList": [{"type": "Wall", "layer": "Base"}, {"type": "Wall", "layer": "Base"}]})",
         "lists Wall twice in prefabList"},
        {R"({"unitLayerOrderList": ["Base", "Base"]})", "lists Layer Base twice in unitLayerOrderList"},
        {R"({"unitCollisionList": [{"layer": "Wall", "mask": "All"}, {"layer": "Wall", "mask": "All"}]})",
         "lists Layer Wall twice in unitCollisionList"},
        {R"({"toolList": [{"type": "Crate"}, {"type": "Crate"}]})", "lists Crate twice in toolList"},
        {R"({"prefabList": [{"type": "Wal", "layer": "Base"}]})", "prefabList[0]: unknown UnitType \"Wal\""},
        {R"({"prefabList": [{"type": "Wall", "layer": "Roof"}]})",
         "prefabList[0]: unknown UnitLayer \"Roof\""},
        {R"({"prefabList": [{"type": "Wall", "prefab": "Units/Missing"}]})", "\"Units/Missing\""},
        {R"({"prefabList": [)", "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Has to come before the load, which is where the error is raised. The text is only a part
        // of the full message.
        ExpectError(c.error);
        UseCatalogue(c.json);
        // These four lookups read the layer, order and collision tables, so a load that stops
        // halfway and keeps some of its rows is noticed in any of them.
        EXPECT_EQ(UnitSettings::GetLayer(UnitType::Wall), UnitLayer::Wall);
        EXPECT_EQ(UnitSettings::GetLayer(UnitType::PlayerKitty), UnitLayer::Player);
        EXPECT_EQ(UnitSettings::GetUnitLayerOrder(UnitLayer::Wall), 2);
        EXPECT_EQ(UnitSettings::GetCollision(UnitType::Wall), UnitLayer::Wall | UnitLayer::Base);
    }
}

TEST(UnitDefaults, DictionariesMenusAndRotations) {
    UnitDefault defaults{{{"b", 0}, {"a", 2}}};
    auto dict = defaults.GetIntDict();
    std::vector<std::string> keys;
    // The dictionary keeps the order in which the defaults were listed. A sorted map would give a
    // before b.
    for (const auto& [key, value] : *dict)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));

    // Null in gives null out: no dictionary is made when nothing was stored.
    EXPECT_EQ(defaults.GetModIntDict(nullptr), nullptr);
    auto stored = std::make_shared<UnitIntDict>(UnitIntDict{{"b", 5}});
    // The stored dictionary itself is filled and returned, not a copy. Its own b stays 5 instead
    // of the default 0, and the missing a is added with its default 2.
    EXPECT_EQ(defaults.GetModIntDict(stored), stored);
    EXPECT_EQ(stored->at("b"), 5);
    EXPECT_EQ(stored->at("a"), 2);
    EXPECT_EQ(UnitDefault::Create("x"), nullptr);

    UnitMenuData menu;
    EXPECT_EQ(menu.toggleCount(), 0);
    EXPECT_EQ(menu.inputButtonCount(), 0);
    EXPECT_EQ(ToggleButtonData{}.GetToggleCount(), 0);
}

TEST_F(CatalogueTest, VisualRotationOutsideTheListIsZero) {
    auto* rotation = engine::GameObject::Create("Visual")->AddComponent<UnitVisualRotation>();
    rotation->data = {{0, 0, 90}, {0, 0, 180}};
    // The index counts from 0, so with two entries 1 is the last valid one. Both 2 and -1 give
    // zero rather than reading past the list.
    EXPECT_EQ((*rotation)[1].z, 180.0f);
    EXPECT_EQ((*rotation)[2], engine::Vector3::zero());
    EXPECT_EQ((*rotation)[-1], engine::Vector3::zero());
}

TEST_F(CatalogueTest, RegisterReadsLayerToolAndLastPage) {
    // The asset is read as it stands, even when its tables cannot be built.
    ExpectError("lists Crate twice in prefabList");
    UseCatalogue(R"({
      "prefabList": [{"type": "Crate", "layer": "Zone"}, {"type": "Crate", "layer": "Base"}],
      "toolList": [{"type": "Crate", "toolType": "UnitPlace", "isDraggable": true}],
      "toolCatalogueList": [{"title": "A", "data": [{"type": "Crate"}]}, {"title": "B", "data": []},
                            {"title": "C", "data": [{"type": "Wall"}, {"type": "Crate"}]}]
    })");
    // The unit is given its kind first, since Read finds the rows to copy by it.
    Unit* crate = MakeUnit(UnitType::Crate, GridRect(0, 0), 1);
    auto* reg = crate->gameObject()->AddComponent<UnitRegister>();
    reg->Read();
    // Two rows name Crate, and the first one, with Zone, is taken.
    EXPECT_EQ(reg->layer, UnitLayer::Zone);
    EXPECT_EQ(reg->toolType, ToolType::UnitPlace);
    EXPECT_TRUE(reg->isDraggable);
    // Crate is on pages 0 and 2, and the later page wins. The empty page between them still counts
    // towards the index.
    EXPECT_EQ(reg->catalogueIndex, 2);
}

namespace {

// Records the model's edit events in order, with the unit's rectangle at each.
class EditRecorder : public engine::EventListener {
public:
    // Holds finished text and not unit pointers: the rectangle changes between events, and a
    // pointer read afterwards would show just the last one.
    std::vector<std::string> seen;

protected:
    const engine::ListenerTable& Listeners() const override {
        // Ties each handler to the event it hears. The table is static, so it is built once and
        // the returned reference stays valid.
        static const engine::ListenerTable table{
            engine::On<&EditRecorder::OnRemove>("OnRemove", {LDEvent::RemoveUnitFromGrid}),
            engine::On<&EditRecorder::OnSet>("OnSet", {LDEvent::SetUnitToGrid}),
            engine::On<&EditRecorder::OnRefresh>("OnRefresh", {LDEvent::RefreshUnitSelection}),
        };
        return table;
    }

private:
    // Shared by the three handlers, so that their entries differ in the first word alone.
    void Note(const char* what, Unit* unit) {
        seen.push_back(std::string(what) + " " + unit->gridRect().ToString());
    }
    void OnRemove(Unit* unit) { Note("remove", unit); }
    void OnSet(Unit* unit) { Note("set", unit); }
    void OnRefresh(Unit* unit) { Note("refresh", unit); }
};

} // namespace

TEST_F(CatalogueTest, QuickEditsRaiseTheirEventsAroundTheChange) {
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<EditRecorder>();
    Unit* unit = MakeUnit(UnitType::Crate, GridRect({0, 0}, {3, 1}), 7);

    UnitUtil::DoRotateClockwise90Action(*unit);
    // The order matters: the unit leaves the grid while it still has its old rectangle, so the old
    // cells can be cleared. The centre is the floor of the corner average, (1, 0); turned about
    // it, the corners become (1, -1) and (0, 2), which are then sorted to (0, -1) and (1, 2).
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{
                                  "remove GridRect (0, 0) to (3, 1), width 4, height 2",
                                  "set GridRect (0, -1) to (1, 2), width 2, height 4",
                                  "refresh GridRect (0, -1) to (1, 2), width 2, height 4",
                              }));
    // The transform follows the rectangle to its middle in world units: x from 0 to 2 and y from
    // -1 to 3 both give 1.
    EXPECT_FLOAT_EQ(unit->transform()->position().x, 1.0f);
    EXPECT_FLOAT_EQ(unit->transform()->position().y, 1.0f);

    recorder->seen.clear();
    unit->SetGridRect(GridRect({0, 0}, {2, 2}));
    UnitUtil::DoRotateClockwise90Action(*unit);
    // A square turns onto itself, but all three events are still raised. The count also shows that
    // SetGridRect, called after the list was cleared, raises none of them.
    ASSERT_EQ(recorder->seen.size(), 3u);
    EXPECT_EQ(recorder->seen[1], "set GridRect (0, 0) to (2, 2), width 3, height 3");

    recorder->seen.clear();
    unit->SetGridRect(GridRect({0, 0}, {3, 1}));
    UnitUtil::DoFlipHVAction(*unit);
    // Index 1 is the set event, the first one that carries the new rectangle. The flip swaps the x
    // and y offsets from the centre (1, 0).
    EXPECT_EQ(recorder->seen[1], "set GridRect (1, -1) to (2, 2), width 2, height 4");

    recorder->seen.clear();
    unit->SetGridRect(GridRect({0, 0}, {3, 3}));
    UnitUtil::ScaleUnit(*unit, {2, 2});
    // The centre 1.5 minus half the new size is 0.5, which rounds to the even 0, so the smaller
    // square lands at the lower left.
    EXPECT_EQ(recorder->seen[1], "set GridRect (0, 0) to (1, 1), width 2, height 2");
}

namespace {

// In the three editor lists an unknown kind costs just its own entry, unlike in prefabList, where
// it refuses the whole catalogue.
TEST_F(CatalogueTest, EditorEntriesNamingAnUnknownKindAreLeftOutAlone) {
    ExpectError("toolList[1]: unknown UnitType \"Gadget\"; the entry is left out");
    ExpectError("toolOrderList[0]: unknown UnitType \"Gadget\"; the entry is left out");
    ExpectError("toolCatalogueList[0].data[1]: unknown UnitType \"Gizmo\"; the entry is left out");
    UseCatalogue(R"({
      "prefabList": [{"type": "Wall", "layer": "Wall"}, {"type": "Crate", "layer": "Base"}],
      "toolList": [{"type": "Wall", "toolType": "UnitPaint"}, {"type": "Gadget", "toolType": "UnitPlace"},
                   {"type": "Crate", "toolType": "UnitPlace", "isDraggable": true}],
      "toolOrderList": [{"type": "Gadget"}, {"type": "Crate"}],
      "toolCatalogueList": [{"title": "Main", "data": [{"type": "Wall"}, {"type": "Gizmo"}, {"type": "Crate"}]}]
    })");
    // The rest of the catalogue stands.
    EXPECT_EQ(UnitSettings::GetLayer(UnitType::Crate), UnitLayer::Base);
    EXPECT_EQ(UnitSettings::GetToolType(UnitType::Wall), ToolType::UnitPaint);
    EXPECT_TRUE(UnitSettings::IsToolDraggable(UnitType::Crate));
    // Crate was second in the text and is now first: the entries left out leave no hole, so
    // positions in the lists can differ from those in the JSON.
    ASSERT_EQ(UnitSettings::ToolOrderList().size(), 1u);
    EXPECT_EQ(UnitSettings::ToolOrderList()[0].type, UnitType::Crate);
    ASSERT_EQ(UnitSettings::ToolCatalogueList().size(), 1u);
    const auto& group = UnitSettings::ToolCatalogueList()[0].data;
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].type, UnitType::Wall);
    EXPECT_EQ(group[1].type, UnitType::Crate);
    // The asset remembers what was dropped, with the positions as they were in the JSON and in
    // reading order.
    EXPECT_EQ(UnitSettings::ReadFromDisk()->leftOutEntries,
              (std::vector<std::string>{"toolList[1] \"Gadget\"", "toolOrderList[0] \"Gadget\"",
                                        "toolCatalogueList[0].data[1] \"Gizmo\""}));
}

} // namespace
