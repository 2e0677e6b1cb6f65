// Tube connectors on the level-play fixture: the mouth sets by style (a style past the table shows
// style 0 with a warning), the open ways shown when the gate opens, a full push choosing the way out
// or shaking at a wall, a turning connector taking no entry before 80 % of its quarter turn, and a
// trigger during the way out waiting until the cat is out, a switch button the cat crosses turning a
// connector a quarter in a second; the activation lamp and the slide's rack.

#include "game/gadgets/tubes/TubeConnector.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/PlayerZuri.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/MaterialSwitcher.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/gates/PositionRack.h"
#include "game/gadgets/tubes/PosTubeConnectorUnit.h"
#include "game/gadgets/tubes/RotTubeConnectorUnit.h"
#include "game/gadgets/tubes/SpeedyTubeConnectorUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

class TubeConnectorTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        input();
    }
    // A rotating connector on the cells around the origin: its centre at (1, 1).
    RotTubeConnectorUnit* MakeConnector(int style = 0) {
        auto* unit = Instantiate(*Template::Load(RotTubeConnectorUnit::kTemplatePath))
                         ->GetComponent<RotTubeConnectorUnit>();
        unit->InitUnitData(GridRect({0, 0}, {1, 1}));
        unit->ToggleState(TubeConnectorUnit::TOGGLE_STYLE, style);
        unit->EnterPlayState();
        return unit;
    }
    // Keys from the next frame on, as "key down D" lines.
    void Keys(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines)
            text += fmt::format("{} {}\n", Time::frameCount() + 1, line);
        ASSERT_TRUE(Script(text));
    }
    std::vector<EventRecord> Named(const std::string& name) const {
        std::vector<EventRecord> found;
        for (const EventRecord& record : events())
            if (record.name == name)
                found.push_back(record);
        return found;
    }
};

TEST_F(TubeConnectorTest, MouthSetsByStyleAndAStylePastTheTableShowsStyleZero) {
    struct Row {
        int style;
        std::vector<bool> shown;
        bool warned;
    };
    for (const Row& row :
         {Row{0, {true, true, true, true}, false}, Row{1, {false, true, true, true}, false},
          Row{2, {true, false, false, true}, false}, Row{3, {true, true, false, false}, false},
          Row{4, {true, false, false, false}, false}, Row{7, {true, true, true, true}, true},
          Row{-1, {true, true, true, true}, true}}) {
        SCOPED_TRACE(row.style);
        const std::size_t logsBefore = logs().size();
        RotTubeConnectorUnit* unit = MakeConnector(row.style);
        std::vector<bool> shown;
        for (const auto& mouth : unit->tubeConnector->entrances)
            shown.push_back(mouth->gameObject()->activeSelf());
        EXPECT_EQ(shown, row.shown);
        // The stored toggle is kept as it was.
        EXPECT_EQ(unit->GetToggleState(TubeConnectorUnit::TOGGLE_STYLE), row.style);
        bool warned = false;
        for (std::size_t i = logsBefore; i < logs().size(); ++i)
            warned |= logs()[i].message.find("style") != std::string::npos;
        EXPECT_EQ(warned, row.warned);
        DestroyImmediate(unit->gameObject());
    }
    // Mouth directions: up, right, down, left; a hidden mouth is neither offered nor enterable.
    RotTubeConnectorUnit* end = MakeConnector(4);
    TubeConnector* connector = end->tubeConnector.Get();
    EXPECT_EQ(connector->entrances[0]->exitDirection(), Direction::UP);
    EXPECT_EQ(connector->entrances[1]->exitDirection(), Direction::RIGHT);
    EXPECT_EQ(connector->entrances[3]->exitDirection(), Direction::LEFT);
    EXPECT_TRUE(connector->GetHaveDirection(Direction::UP));
    EXPECT_FALSE(connector->GetHaveDirection(Direction::RIGHT));
    EXPECT_FALSE(connector->entrances[1]->CanEnter());
}

TEST_F(TubeConnectorTest, ArrivingWithoutInputOpensTheGateWithTheOpenWays) {
    TubeConnector* connector = MakeConnector()->tubeConnector.Get();
    // A wall right outside the right mouth; the others open onto open space.
    MakeBlock("Wall", {2.7f, 1}, {0.4f, 2});
    StepFrames(1);
    connector->EnterFromTube(Direction::LEFT);
    const int64_t arrived = Time::frameCount();
    StepUntil([&] { return connector->IsOpened(); }, 60);
    // 0.14 s is nine frames of 1/64 s.
    EXPECT_EQ(Time::frameCount() - arrived, 9);
    ASSERT_EQ(Named("GameEvent.ShowInputDirections").size(), 1u);
    EXPECT_EQ(Named("GameEvent.ShowInputDirections")[0].args, "(1.0000,1.0000,0.0000) 26");
    EXPECT_EQ(EventCount("GameEvent.EnterTubeConnector"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_speedy_connector_kitty_idle"), 1);
    EXPECT_TRUE(connector->mainAnimation->kittyAnimation->gameObject()->activeSelf());

    // Towards the wall: a shake, still inside.
    Keys({"key down D"});
    StepFrames(3);
    EXPECT_TRUE(connector->IsOpened());
    EXPECT_EQ(EventCount("GameEvent.ChooseInputDirections"), 0);
    EXPECT_TRUE(connector->vibrator->shakeTweenX.isTweening() ||
                connector->vibrator->shakeTweenY.isTweening());

    // Up into open space: out 0.2 s later through the top mouth, then the choice.
    Keys({"key up D", "key down W"});
    StepFrames(2);
    EXPECT_FALSE(connector->IsOpened());
    EXPECT_EQ(SoundPosts("Stop_sfx_speedy_connector_kitty_idle"), 1);
    StepSeconds(0.25);
    const auto exits = Named("GameEvent.ExitTubeEntrance");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].args, "\"Mouth\" 3");
    const auto chosen = Named("GameEvent.ChooseInputDirections");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].args, "3");
    EXPECT_EQ(chosen[0].frame, exits[0].frame);
}

TEST_F(TubeConnectorTest, EnteringFromOutsideWhileHoldingChoosesNothingUntilReleased) {
    TubeConnector* connector = MakeConnector()->tubeConnector.Get();
    Keys({"key down W"});
    StepFrames(2);
    connector->EnterFromEntrance();
    StepFrames(10);
    EXPECT_TRUE(connector->IsOpened());
    EXPECT_EQ(EventCount("GameEvent.ChooseInputDirections"), 0);
    Keys({"key up W"});
    StepFrames(3);
    Keys({"key down W"});
    StepSeconds(0.3);
    EXPECT_EQ(EventCount("GameEvent.ChooseInputDirections"), 1);
}

TEST_F(TubeConnectorTest, ATurningConnectorTakesNoEntryBeforeEightyPercent) {
    TubeConnector* connector = MakeConnector()->tubeConnector.Get();
    connector->SetState(true);
    const Vector3 left{-1, 0, 0};
    int firstEnterable = -1;
    for (int frame = 1; frame <= 70 && firstEnterable < 0; ++frame) {
        StepFrames(1);
        if (connector->GetCanEnterFromDirection(left))
            firstEnterable = frame;
    }
    // 80 % of 64 frames is 51.2: the 52nd frame's turn is past it.
    EXPECT_EQ(firstEnterable, 52);
    StepSeconds(0.5);
    // A clockwise quarter turn: the top mouth now faces right.
    EXPECT_EQ(connector->entrances[0]->exitDirection(), Direction::RIGHT);
    // Again on: nothing more.
    connector->SetState(true);
    StepFrames(2);
    EXPECT_TRUE(connector->GetCanEnterFromDirection(left));
}

TEST_F(TubeConnectorTest, ASwitchButtonTurnsTheConnectorAQuarterInOneSecond) {
    RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {30, -1}));
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(5, 0)));
        button->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 1);
        TubeConnector* connector = MakeConnector()->tubeConnector.Get();
        connector->transform()->SetPosition({12, 6, 0});
        button->button->AddTarget(connector);
        PlayerZuri* cat = SpawnCat({1.5f, 0.45f, 0});
        TraceCat(cat);
        StepFrames(8);
        Keys({"key down D"});
        for (int i = 0; i < 200 && !connector->State(); ++i)
            StepFrames(1);
        ASSERT_TRUE(connector->State()) << "the cat crossed the button";
        const int64_t on = Time::frameCount();
        const Vector3 left{-1, 0, 0};
        int64_t firstEnterable = -1;
        for (int i = 0; i < 70 && firstEnterable < 0; ++i)
            if (StepFrames(1); connector->GetCanEnterFromDirection(left))
                firstEnterable = Time::frameCount();
        // The button switches it in the contact pass, before that frame's tween pass: 80 % of the
        // 64-frame turn is passed 51 frames later.
        EXPECT_EQ(firstEnterable - on, 51);
        StepFrames(int(on + 64 - Time::frameCount()));
        EXPECT_EQ(connector->entrances[0]->exitDirection(), Direction::RIGHT) << "a quarter turn in 1 s";
        EXPECT_EQ(SoundPosts("Play_sfx_button_on"), 1);
    });
}

TEST_F(TubeConnectorTest, ATriggerDuringTheWayOutWaitsUntilTheCatIsOut) {
    TubeConnector* connector = MakeConnector()->tubeConnector.Get();
    connector->EnterFromEntrance();
    StepFrames(3);
    connector->ExitTubeConnectorEntrance(Direction::UP);
    StepFrames(3);
    connector->SetState(true);
    EXPECT_TRUE(connector->IsExitPending());
    EXPECT_TRUE(connector->GetCanEnterFromDirection({0, -1, 0}));
    StepSeconds(0.25);
    const auto exits = Named("GameEvent.ExitTubeEntrance");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].args, "\"Mouth\" 3");
    // Then the turn runs.
    StepFrames(2);
    EXPECT_FALSE(connector->GetCanEnterFromDirection({0, -1, 0}));
    StepSeconds(1);
    EXPECT_EQ(connector->entrances[0]->exitDirection(), Direction::RIGHT);
}

TEST_F(TubeConnectorTest, ASpeedyUnitSwitchesItsKindAndIgnoresChoicesPastItsMenu) {
    auto* unit = Instantiate(*Template::Load(SpeedyTubeConnectorUnit::kTemplatePath))
                     ->GetComponent<SpeedyTubeConnectorUnit>();
    unit->InitUnitData(GridRect({0, 0}, {1, 1}));
    TubeConnector* connector = unit->tubeConnector.Get();
    EXPECT_TRUE(connector->isSpeedy);
    EXPECT_EQ(connector->toggleOffset, Vector3(0, 10, 0));
    ASSERT_TRUE(unit->unitData.vector3s);
    EXPECT_EQ(unit->unitData.vector3s->front(), Vector3(0, 10, 0));
    unit->sourceTemplate = Template::Load(SpeedyTubeConnectorUnit::kTemplatePath);
    EXPECT_EQ(unit->GetDummyUnit(), nullptr) << "no second-position handle while it turns";
    unit->ToggleState(SpeedyTubeConnectorUnit::TOGGLE_TRIGGER_TYPE, 1);
    EXPECT_EQ(connector->tweenType, TubeConnector::Type::Position);
    EXPECT_EQ(unit->menuData, unit->posMenuData);
    EXPECT_EQ(EventCount("LDEvent.RefreshUnitEditMenu"), 1);
    unit->ToggleState(SpeedyTubeConnectorUnit::TOGGLE_TRIGGER_TYPE, 5);
    EXPECT_EQ(connector->tweenType, TubeConnector::Type::Position);
    Unit* handle = unit->GetDummyUnit();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->gridRect().start, Vector2Int(0, 10));
    DestroyImmediate(handle->gameObject());
    // Leaving it starts speed mode.
    connector->EnterFromEntrance();
    connector->Exit();
    EXPECT_EQ(EventCount("GameEvent.KittySpeedUpStart"), 1);
    // A position connector slides at 10 units per second.
    connector->SetState(true);
    StepSeconds(0.5);
    EXPECT_NEAR(connector->mainAnimation->mainTF->localPosition().y, 5, 1.0f);
    StepSeconds(0.6);
    EXPECT_NEAR(connector->mainAnimation->mainTF->localPosition().y, 10, 1e-3f);
}

TEST_F(TubeConnectorTest, TheActivationLampAndTheRackFollowTheirToggles) {
    auto* unit = Instantiate(*Template::Load(PosTubeConnectorUnit::kTemplatePath))
                     ->GetComponent<PosTubeConnectorUnit>();
    unit->InitUnitData(GridRect({0, 0}, {1, 1}));
    MaterialSwitcher* lamp = unit->tubeActivateMatSwitcher.Get();
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->renderers.size(), 1u);
    Renderer* lit = lamp->renderers.front().Get();
    EXPECT_EQ(lit->material(), lamp->matOff);
    unit->ToggleState(TubeConnectorUnit::TOGGLE_MAT_ACTIVATE, 1);
    EXPECT_EQ(lit->material(), lamp->matOn);
    unit->ToggleState(TubeConnectorUnit::TOGGLE_MAT_ACTIVATE, 0);
    EXPECT_EQ(lit->material(), lamp->matOff);

    // The rack runs from the unit along the 10-unit offset and one half cell beyond each end.
    PositionRack* rack = unit->rack.Get();
    ASSERT_NE(rack, nullptr);
    EXPECT_FALSE(rack->gameObject()->activeSelf()) << "hidden by default";
    const Vector3 at = unit->transform()->position();
    struct Row {
        int choice;
        bool shown;
        float depth;
    };
    for (const Row& row : {Row{1, true, unit->rackPosOffsetBg}, Row{2, true, unit->rackPosOffsetFg},
                           Row{0, false, unit->rackPosOffsetBg}}) {
        SCOPED_TRACE(row.choice);
        unit->ToggleState(PosTubeConnectorUnit::TOGGLE_RACK, row.choice);
        EXPECT_EQ(rack->gameObject()->activeSelf(), row.shown);
        EXPECT_NEAR(rack->transform()->position().x, at.x, 1e-4f);
        EXPECT_NEAR(rack->transform()->position().y, at.y + 5, 1e-4f);
        EXPECT_NEAR(rack->transform()->position().z, at.z + row.depth, 1e-4f);
        EXPECT_NEAR(rack->length, 12, 1e-4f);
    }
    // A choice past the menu keeps what was shown, with a warning naming the unit.
    unit->ToggleState(PosTubeConnectorUnit::TOGGLE_RACK, 2);
    unit->SetToggleStateData(PosTubeConnectorUnit::TOGGLE_RACK, 7);
    EXPECT_TRUE(rack->gameObject()->activeSelf());
    EXPECT_EQ(CountLogs("is not one of its choices"), 1);
    // The editor's preview hides it whatever the toggle says.
    unit->EnterPreviewState();
    EXPECT_FALSE(rack->gameObject()->activeSelf());

    // The editor's handle for the other end stands at the offset in the preview look, without a rack;
    // moving it sets the offset.
    unit->sourceTemplate = Template::Load(PosTubeConnectorUnit::kTemplatePath);
    Unit* handle = unit->GetDummyUnit();
    auto* other = dynamic_cast<PosTubeConnectorUnit*>(handle);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->gridRect().start, Vector2Int(0, 10));
    EXPECT_FALSE(other->rack->gameObject()->activeSelf());
    EXPECT_EQ(other->mainRenderers.front()->sharedMaterial(), unit->previewMat);
    EXPECT_EQ(unit->mainRenderers.front()->sharedMaterial(), unit->normalMat);
    other->SetAndUpdate_GridRect(GridRect({6, 0}, {7, 1}));
    unit->SetDummyUnit(other);
    EXPECT_EQ(unit->tubeConnector->toggleOffset, Vector3(6, 0, 0));
    EXPECT_EQ(unit->unitData.vector3s->front(), Vector3(6, 0, 0));
    EXPECT_NEAR(rack->transform()->position().x, at.x + 3, 1e-4f);
    DestroyImmediate(handle->gameObject());

    // The same from a stored record, as a level file holds them.
    auto* loaded = Instantiate(*Template::Load(PosTubeConnectorUnit::kTemplatePath))
                       ->GetComponent<PosTubeConnectorUnit>();
    UnitData record;
    record.type = UnitType::PosTubeConnector;
    record.gridRect = GridRect({4, 0}, {5, 1});
    record.intDict = std::make_shared<UnitIntDict>();
    record.intDict->insert_or_assign(TubeConnectorUnit::TOGGLE_MAT_ACTIVATE, 1);
    record.intDict->insert_or_assign(PosTubeConnectorUnit::TOGGLE_RACK, 2);
    loaded->SetUnitData(record);
    EXPECT_EQ(loaded->tubeActivateMatSwitcher->renderers.front()->material(), lamp->matOn);
    EXPECT_TRUE(loaded->rack->gameObject()->activeSelf());
    EXPECT_NEAR(loaded->rack->transform()->position().y, loaded->transform()->position().y + 5, 1e-4f);
}

} // namespace
