// Trigger areas and scene events: a button wired to a scene-event target sends its names on the
// contact frames; an empty name sends nothing; the respawn always sends the reset name; a Once area
// and the units it triggers stay fired through a respawn reset and reset in edit mode; the area's
// player types.

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/GeneralTriggerAreaUnit.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/SceneEventTrigger.h"
#include "game/gadgets/SceneEventTriggerUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

// Wires buttons and trigger areas to scene-event targets, moves a player on and off them, and
// reads what was sent from the recorded events. A contact sets the source's state, the source
// passes it to its target, and the target sends its enter or exit name, while the reset name goes
// out on entering respawn. The fixture registers the templates before any unit is created and lays
// a floor whose top is at y = 0. SceneEvents turns the records into "frame name" strings, so one
// comparison covers the names, their order, their frames and the absence of extras.
class TriggerAreaAndSceneEventTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        MakeBlock("Floor", {0, -1}, {60, 2});
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        // The template's root must carry a U, since the component found is used at once.
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        return unit;
    }
    SceneEventTriggerUnit* MakeEvents(const std::string& enter, const std::string& exit,
                                      const std::string& reset) {
        // Cell (20, 5) is well away from where the players move, so only the wired source can set
        // the target.
        auto* unit = Place<SceneEventTriggerUnit>("Units/SceneEventTrigger", GridRect(20, 5));
        unit->SetProperty(SceneEventTriggerUnit::ENTER_EVENT_KEY, enter);
        unit->SetProperty(SceneEventTriggerUnit::EXIT_EVENT_KEY, exit);
        unit->SetProperty(SceneEventTriggerUnit::RESET_EVENT_KEY, reset);
        return unit;
    }
    // The scene events sent, as "frame name".
    std::vector<std::string> SceneEvents() const {
        std::vector<std::string> sent;
        // Keeps the arguments up to the first space, quotes included, so a name with a space in it
        // would be cut short. With no space, find returns npos and substr takes the whole string.
        for (const EventRecord& record : events())
            if (record.name == "GameEvent.TriggerTargetEvent")
                sent.push_back(std::to_string(record.frame) + " " +
                               record.args.substr(0, record.args.find(' ')));
        return sent;
    }
};

TEST_F(TriggerAreaAndSceneEventTest, AHoldButtonSendsItsSceneEventsOnTheContactFrames) {
    auto* button = Place<PlayerButtonUnit>("Units/Button", GridRect(4, 0));
    SceneEventTriggerUnit* events = MakeEvents("open", "close", "again");
    button->button->AddTarget(events->target.Get());
    PlayerZuri* cat = MakeCat({0, 0.4f});
    // One frame with the cat away from the button, so that the move below is a fresh contact.
    StepFrames(1);
    MoveTo(cat, {4.5f, 0.4f});
    StepFrames(1);
    const int64_t on = Time::frameCount();
    // Three more frames on the button must send nothing further; the exact list compared below
    // would show a repeat.
    StepFrames(3);
    MoveTo(cat, {0, 0.4f});
    StepFrames(1);
    const int64_t off = Time::frameCount();
    EXPECT_EQ(SceneEvents(), (std::vector<std::string>{std::to_string(on) + " \"open\"",
                                                       std::to_string(off) + " \"close\""}));
    EXPECT_EQ(SoundPosts(PlayerButtonUnit::kOnSound), 1);
    // The respawn entry sends the reset name whatever the state.
    events->EnterRespawnState();
    // No frame is stepped between leaving the button and the respawn entry, so the reset event
    // carries the same frame number as "close".
    EXPECT_EQ(SceneEvents().back(), std::to_string(off) + " \"again\"");
    EXPECT_EQ(events->GetProperty(SceneEventTriggerUnit::EXIT_EVENT_KEY), "close");
    EXPECT_EQ(events->GetStringData(SceneEventTriggerUnit::RESET_EVENT_KEY), "again");
}

TEST_F(TriggerAreaAndSceneEventTest, AnEmptyNameSendsNothing) {
    SceneEventTriggerUnit* events = MakeEvents("", "", "");
    // On, off and respawn together reach all three names, each of which is empty.
    events->target->SetState(true);
    events->target->SetState(false);
    events->EnterRespawnState();
    EXPECT_TRUE(SceneEvents().empty());
}

TEST_F(TriggerAreaAndSceneEventTest, AOnceAreaAndItsTargetsStayFiredThroughARespawn) {
    auto* area = Place<GeneralTriggerAreaUnit>("Units/GeneralTriggerArea", GridRect({4, 0}, {5, 1}));
    area->ToggleState(GeneralTriggerAreaUnit::TRIGGER_TYPE, static_cast<int>(ButtonType::Once));
    SceneEventTriggerUnit* events = MakeEvents("open", "close", "");
    area->button->AddTarget(events->target.Get());
    PlayerToast* toast = MakeToast({0, 0.4f});
    StepFrames(1);
    // The target is added before play starts, and the area enters play first. The events unit's
    // own entry must then leave its dontResetOnRespawn mark standing.
    area->EnterPlayState();
    events->EnterPlayState();
    EXPECT_TRUE(events->dontResetOnRespawn);
    MoveTo(toast, {5, 0.4f});
    StepFrames(2);
    EXPECT_TRUE(area->button->state);
    EXPECT_TRUE(events->target->State());
    // A death: the level flow's respawn reset and entry of every unit.
    for (Unit* unit : std::vector<Unit*>{area, events})
        unit->ResetRespawnState();
    // A second pass, so that both units have been reset before either enters respawn.
    for (Unit* unit : std::vector<Unit*>{area, events})
        unit->EnterRespawnState();
    EXPECT_TRUE(area->button->state);
    EXPECT_TRUE(events->target->State());
    // Back in edit mode both reset and the marks are cleared.
    area->ResetState();
    EXPECT_FALSE(area->button->state);
    // Only the area was reset, so clearing the mark on the events unit is the area's doing.
    EXPECT_FALSE(events->dontResetOnRespawn);
}

TEST_F(TriggerAreaAndSceneEventTest, PlayerTypesFollowTheirIndexAndOthersAreKept) {
    auto* area = Place<GeneralTriggerAreaUnit>("Units/GeneralTriggerArea", GridRect(0, 0));
    struct Row {
        int index;
        UnitType type;
    };
    // The rows run in order on one area, and the order matters: 4 and -1 lie outside the menu and
    // must keep the PlayerToast set by index 2 just before them.
    for (const Row& row :
         {Row{1, UnitType::PlayerKitty}, Row{2, UnitType::PlayerToast}, Row{4, UnitType::PlayerToast},
          Row{-1, UnitType::PlayerToast}, Row{3, UnitType::PlayerZuri}, Row{0, UnitType::Player}}) {
        SCOPED_TRACE(row.index);
        area->SetToggleStateData(GeneralTriggerAreaUnit::TOGGLE_PLAYER_TYPE, row.index);
        EXPECT_EQ(area->buttonActivated->playerType, row.type);
    }
    // The area was placed on the single cell (0, 0), so its box is 1 × 1.
    EXPECT_EQ(area->boxCollider->size(), Vector2(1, 1));
}

} // namespace
