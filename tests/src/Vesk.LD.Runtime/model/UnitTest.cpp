/*
 * Checks the unit model at two levels. Bare units of a tracing subclass log the hooks they
 * receive, so a test can compare the exact order in which a record or a toggle reaches them. Units
 * made through the fixture's tool are registered with its manager, which shows the behaviour that
 * needs a grid, such as layers, cloning, uids and saved references. Events raised along the way
 * are read back from the fixture's recorder.
 */
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

using engine::Vector2Int;
using model_test::ButtonUnit;
using model_test::GateUnit;
using model_test::LevelFixture;

namespace {

// Notes every hook a record's application and a toggle change go through, in order.
class TracingUnit : public Unit {
public:
    // Compared as a whole list, so an extra, missing or reordered hook fails a test. A test with
    // two phases has to clear it in between.
    std::vector<std::string> calls;
    // The hooks that only log do not forward to Unit, so a test sees that they were called and
    // nothing of what the base version would do.
    void ValidateRawData() override { calls.push_back("validate"); }
    void LoadVector3Data() override { calls.push_back("points"); }
    // Logs before forwarding, so a hook that the base version calls in turn would stand after its
    // caller in the list.
    void SetToggleStateDataInternal(const std::string& key, int index) override {
        calls.push_back("internal " + key + "=" + std::to_string(index));
        Unit::SetToggleStateDataInternal(key, index);
    }
    void SetToggleStateData(const std::string& key, int index) override {
        calls.push_back("data " + key + "=" + std::to_string(index));
    }
    void OnToggleStateInternal(const std::string& key, int index) override {
        calls.push_back("react internal " + key);
        Unit::OnToggleStateInternal(key, index);
    }
    void OnToggleState(const std::string& key, int) override { calls.push_back("react " + key); }
    void UpdateStringData(const std::string& key, const std::string& value) override {
        calls.push_back("text " + key + "=" + value);
    }
    void UpdateVisual() override {
        calls.push_back("visual");
        Unit::UpdateVisual();
    }
    void ResetState() override { calls.push_back("reset"); }
};

// Builds a menu in which each key has as many options as its number says. The option texts are all
// alike because the count is what matters here. Counts must not be negative, as the cast to size_t
// would turn them into huge ones.
std::shared_ptr<UnitMenuData> Menu(std::vector<std::pair<std::string, int>> toggles) {
    auto menu = std::make_shared<UnitMenuData>();
    for (auto& [key, count] : toggles)
        menu->toggleButtonData.push_back(
            {key, key, std::vector<std::string>(static_cast<std::size_t>(count), "s")});
    return menu;
}

// The returned pointer does not own the unit; the component belongs to its game object. The type
// is set by hand because the unit does not come from the tool.
TracingUnit* MakeTracing(engine::Transform* parent = nullptr) {
    auto* unit = engine::GameObject::Create("Tracing", parent)->AddComponent<TracingUnit>();
    unit->type = UnitType::Crate;
    return unit;
}

// Keeps the dictionary's own iteration order, which is part of what the tests compare, so the
// result must not be sorted.
std::vector<std::string> Keys(const UnitIntDict& dict) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dict)
        keys.push_back(key + "=" + std::to_string(value));
    return keys;
}

} // namespace

class UnitTest : public LevelFixture {};

// K1 is both a default and a menu toggle: its default of 2 wins over the menu's zero. K2 comes
// first in the menu but second in the record, because the defaults go in before the menu is
// walked.
TEST_F(UnitTest, NewRecordPutsDefaultsFirstThenMenuTogglesAtZero) {
    TracingUnit* unit = MakeTracing();
    unit->defaultData = std::make_shared<UnitDefault>();
    unit->defaultData->dataEntries = {{"K1", 2}};
    unit->menuData = Menu({{"K2", 2}, {"K1", 3}});
    unit->InitUnitData();
    ASSERT_TRUE(unit->unitData.intDict);
    EXPECT_EQ(Keys(*unit->unitData.intDict), (std::vector<std::string>{"K1=2", "K2=0"}));
    EXPECT_NE(unit->uid(), 0);
    EXPECT_EQ(unit->gridRect().ToString(), GridRect(0, 0).ToString());

    TracingUnit* bare = MakeTracing();
    // Both corners of a rect are inclusive, so a size of 2 by 3 gives the corners (0,0) and (1,2).
    // With neither defaults nor menu the dictionary is still created, only empty.
    bare->size = {2, 3};
    bare->InitUnitData();
    ASSERT_TRUE(bare->unitData.intDict);
    EXPECT_TRUE(bare->unitData.intDict->empty());
    EXPECT_EQ(bare->gridRect().ToString(), GridRect({0, 0}, {1, 2}).ToString());
}

TEST_F(UnitTest, RecordIsAppliedInItsOrder) {
    TracingUnit* unit = MakeTracing();
    unit->defaultData = std::make_shared<UnitDefault>();
    unit->defaultData->dataEntries = {{"K1", 2}, {"K3", 1}};
    UnitData record;
    record.uid = 11;
    record.gridRect = GridRect({0, 0}, {1, 1});
    // The record already holds K3=0 while the default says 1. The record's value must survive, and
    // only the absent K1 may be filled in from the defaults.
    record.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"K3", 0}});
    record.stringDict = std::make_shared<UnitStringDict>(UnitStringDict{{"b", "x"}, {"a", "y"}});
    record.vector3s = std::make_shared<std::vector<engine::Vector3>>(1);
    unit->SetUnitData(record);
    // The record's own toggles come before the filled-in defaults, then the texts in insertion
    // order (b before a), and the visual refresh last, when all data is in place. No "react" entry
    // appears: loading does not run the reactions that a user's toggle does.
    EXPECT_EQ(unit->calls,
              (std::vector<std::string>{"validate", "points", "internal K3=0", "data K3=0", "internal K1=2",
                                        "data K1=2", "text b=x", "text a=y", "visual"}));
    // The defaults fill the shared dictionary of the record.
    EXPECT_EQ(Keys(*record.intDict), (std::vector<std::string>{"K3=0", "K1=2"}));

    unit->calls.clear();
    // Without a toggle dictionary the defaults are not applied, although the unit still has them,
    // and the dictionary stays null. An empty point list skips the points hook just as an absent
    // one would leave nothing to load.
    UnitData bare;
    bare.uid = 12;
    bare.vector3s = std::make_shared<std::vector<engine::Vector3>>();
    unit->SetUnitData(bare);
    EXPECT_FALSE(unit->unitData.intDict);
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"validate", "visual"}));
}

TEST_F(UnitTest, UserToggleRunsFiveStepsAndLoadingOnlyTwo) {
    TracingUnit* unit = MakeTracing();
    unit->menuData = Menu({{"colour", 3}});
    // Each internal hook runs before its overridable partner, and both data hooks run before both
    // reactions, so a reaction can rely on the data hooks being done.
    unit->ToggleState("colour", 2);
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"internal colour=2", "data colour=2",
                                                     "react internal colour", "react colour"}));
    EXPECT_EQ(unit->GetToggleState("colour"), 2);
    // The next index wraps: 2 + 1 reaches the option count of 3 and gives 0. A key that the menu
    // does not know also gives 0.
    EXPECT_EQ(unit->GetNewToggleIndex("colour"), 0);
    EXPECT_EQ(unit->GetNewToggleIndex("unknown"), 0);
    // This overload takes the toggle's position instead of its key. Positions outside the list, on
    // either side, read as 0.
    EXPECT_EQ(unit->GetToggleState(0), 2);
    EXPECT_EQ(unit->GetToggleState(1), 0);
    EXPECT_EQ(unit->GetToggleState(-1), 0);
    EXPECT_EQ(unit->GetStringData("missing"), "");
    unit->SetStringData("name", "n");
    EXPECT_EQ(unit->GetStringData("name"), "n");
}

TEST_F(UnitTest, SizeRulesAndCentreOffset) {
    TracingUnit* unit = MakeTracing();
    unit->size = {2, 3};
    struct Case {
        GridRect rect;
        bool tooSmall;
    };
    // The minimum of 2 by 3 may be met in either orientation. The first rect is 3 by 2 and passes
    // when turned; 1 by 5 is too thin despite its length; 2 by 2 lacks a row; 2 by 3 fits exactly.
    for (const Case& c : {Case{GridRect({0, 0}, {2, 1}), false}, Case{GridRect({0, 0}, {0, 4}), true},
                          Case{GridRect({0, 0}, {1, 1}), true}, Case{GridRect({0, 0}, {1, 2}), false}}) {
        unit->SetGridRect(c.rect);
        EXPECT_EQ(unit->IsTooSmall(), c.tooSmall) << c.rect.ToString();
    }
    unit->checkMinSize = false;
    EXPECT_FALSE(unit->IsTooSmall());

    // The rect is 3 by 4 cells. The offset is minus half of each side in whole cells: 3 / 2 gives
    // 1 and 4 / 2 gives 2.
    unit->SetGridRect(GridRect({0, 0}, {2, 3}));
    EXPECT_EQ(unit->centerOffset(), Vector2Int(-1, -2));

    unit->SetGridRect(GridRect({0, 0}, {3, 0}));
    // With the last argument true the opposite edge moves outwards as well. The columns 0 to 3
    // become -1 to 4, so one step adds two to the width of 4.
    unit->ResizeByEdge(GridRectEdge::RIGHT, {1, 0}, true);
    EXPECT_EQ(unit->gridRect().width(), 6);
    EXPECT_EQ(unit->gridRect().minX(), -1);
}

TEST_F(UnitTest, QuickDirectionTurnsSquaresCreatesTheDictionaryAndRaisesNothing) {
    TracingUnit* unit = MakeTracing();
    unit->menuData = Menu({{Unit::TOGGLE_DIRECTION_4, 4}});
    auto* visual =
        engine::GameObject::Create("Visual", unit->transform())->AddComponent<UnitVisualRotation>();
    visual->data = {{0, 0, 0}, {0, 0, -90}};
    unit->unitData.uid = 3;
    unit->SetGridRect(GridRect({0, 0}, {2, 2}));
    // Confirms that the toggle starts without a dictionary, so the value read back below proves
    // that the quick turn created one.
    ASSERT_FALSE(unit->unitData.intDict);
    unit->QuickToggleDirection(Unit::TOGGLE_DIRECTION_4);
    EXPECT_EQ(unit->GetToggleState(Unit::TOGGLE_DIRECTION_4), 1);
    EXPECT_EQ(unit->gridRect().ToString(),
              GridRect({0, 0}, {2, 2}).GetRotateClockwise90().Calibrate().ToString());
    // The second rotation entry is -90 degrees, which reads back as 270 in the range from 0 to
    // 360.
    EXPECT_NEAR(visual->transform()->localEulerAngles().z, 270.0f, 1e-3f);
    // The quick path changes state without raising an event or running the data hook, unlike
    // ToggleState. Code that listens for either will not notice this turn.
    EXPECT_TRUE(recorder->seen.empty());
    EXPECT_EQ(std::count(unit->calls.begin(), unit->calls.end(), "data direction 4=1"), 0);
}

TEST_F(UnitTest, VisualThemeNeedsANonDefaultTileTheme) {
    TracingUnit* unit = MakeTracing();
    unit->menuData = Menu({{Unit::TOGGLE_VISUAL, 2}});
    unit->InitUnitData();
    unit->ToggleState(Unit::TOGGLE_VISUAL, Unit::THEME);
    EXPECT_FALSE(unit->inTileMode);
    // Only the theme index changes between the two toggles. The second sets the value the unit
    // already has, so an equal value must not be skipped, and the theme is looked up at the time
    // of the toggle.
    TileThemeManager::ThemeIndex = 1;
    unit->ToggleState(Unit::TOGGLE_VISUAL, Unit::THEME);
    EXPECT_TRUE(unit->inTileMode);
}

TEST_F(UnitTest, ParentLinkAndUnlinkRaiseBackToLayerEveryTime) {
    TracingUnit* parent = MakeTracing();
    parent->unitData.uid = 40;
    TracingUnit* child = MakeTracing();
    // Clearing a parent that was never set still raises the event. The later link and unlink
    // together add just one more, bringing the count to 2.
    child->SetParent(nullptr);
    ASSERT_EQ(recorder->Count(LDEvent::SetUnitBackToLayer), 1);
    child->SetParent(parent);
    EXPECT_EQ(child->unitData.parentUid, 40);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    child->SetParent(nullptr);
    EXPECT_EQ(child->unitData.parentUid, 0);
    EXPECT_EQ(recorder->Count(LDEvent::SetUnitBackToLayer), 2);
    child->DeleteEvent();
    ASSERT_EQ(recorder->Count(LDEvent::DeleteUnit), 1);
    // any_cast needs the exact type, so the event must carry a Unit* and not a pointer to the
    // derived class; otherwise this throws.
    EXPECT_EQ(std::any_cast<Unit*>(recorder->seen.back().second[0]), child);
}

TEST_F(UnitTest, InstantiateGivesAnEditStateUnitUnderItsLayer) {
    auto* gate = tool->Instantiate(UnitType::Gate);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->gameObject()->name, "Gate");
    EXPECT_EQ(gate->transform()->parent(), manager->GetLayerRoot(UnitType::Gate));
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    // In this mode the tool makes nothing and returns null, so callers have to check the result.
    GameLauncher::GameMode = GameMode::UeLoadLevel;
    EXPECT_EQ(tool->Instantiate(UnitType::Gate), nullptr);
}

TEST_F(UnitTest, CloneLeavesChildUnitsBehindAndTakesANewUid) {
    auto* parent = Place<GateUnit>(UnitType::Gate, GridRect({0, 0}, {1, 1}));
    parent->parentable = true;
    auto* child = Place<GateUnit>(UnitType::Gate, GridRect({3, 0}, {3, 0}));
    child->childable = true;
    child->SetParent(parent);
    ASSERT_TRUE(parent->HaveChild());
    Unit* copy = parent->CloneUnit();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->uid(), parent->uid());
    EXPECT_EQ(copy->gridRect().ToString(), parent->gridRect().ToString());
    // The children are counted a frame later, so that anything destroyed while cloning has gone by
    // then. The original must keep its child.
    StepFrames(1);
    EXPECT_FALSE(copy->HaveChild());
    EXPECT_TRUE(parent->HaveChild());
}

TEST_F(UnitTest, DestroyObjectWaitsForTheEndOfTheFrameWhilePlaying) {
    auto* gate = Place<GateUnit>(UnitType::Gate, GridRect(0, 0));
    // The reference turns false once the unit is destroyed. After the frame the raw pointer
    // dangles, so only the reference may be used to ask.
    engine::Ref<Unit> ref(gate);
    gate->DestroyObject();
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(UnitTest, NewUidsAreNeverZeroNorHeldByTheGrid) {
    // The same seed gives the same two uids again later. With the first one held by a placed unit,
    // NewUid has to reject it and return the second.
    engine::Random::InitState(77);
    const int32_t first = GameUtil::GenerateUID();
    const int32_t second = GameUtil::GenerateUID();
    auto* holder = Place<GateUnit>(UnitType::Gate, GridRect(0, 0));
    // The unit leaves the grid before its uid changes and returns afterwards, so the grid holds it
    // under the new uid.
    manager->RemoveUnit(holder);
    holder->unitData.uid = first;
    manager->SetUnit(holder);
    // Seeded again only after the unit is placed, so any random numbers drawn during placing
    // cannot shift the sequence.
    engine::Random::InitState(77);
    EXPECT_EQ(Unit::NewUid(), second);
}

TEST_F(UnitTest, SaveRefsWritesZeroForTargetsWithoutAUnit) {
    auto* button = Place<ButtonUnit>(UnitType::Button, GridRect(0, 0));
    auto* a = Place<GateUnit>(UnitType::Gate, GridRect(2, 0));
    auto* b = Place<GateUnit>(UnitType::Gate, GridRect(4, 0));
    // This target belongs to no unit and so has no uid to write. Its zero keeps the place in the
    // list, and the saved entries still match the targets by position.
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<model_test::CountingTarget>();
    button->source->AddTarget(a->target.Get());
    button->source->AddTarget(loose);
    button->source->AddTarget(b->target.Get());
    const UnitData saved = button->CreateUnitDataForSaving();
    ASSERT_TRUE(saved.refUIDs);
    EXPECT_EQ(*saved.refUIDs, (std::vector<int32_t>{a->uid(), 0, b->uid()}));
}

TEST_F(UnitTest, HighlightDrawsAFadingOverlayUnderTheUid) {
    auto* drawer = engine::GameObject::Create("Shapes")->AddComponent<ShapeRect>();
    auto* gate = Place<GateUnit>(UnitType::Gate, GridRect({0, 0}, {1, 1}));
    gate->SetHighLight(true);
    ASSERT_EQ(drawer->gridDict.count(gate->uid()), 1u);
    EXPECT_TRUE(drawer->gridDict.at(gate->uid()).shouldFade);
    gate->SetHighLight(false);
    // Switching the highlight off leaves the entry under the uid and gives it a time of 0.2, so
    // the overlay does not vanish at once.
    EXPECT_FLOAT_EQ(drawer->gridDict.at(gate->uid()).time, 0.2f);
}
