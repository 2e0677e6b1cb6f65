// The tool loop driven by scripted keys and pointer: entry and exit, the tool switch and the edit
// request, the shortcuts of the idle state and the states they wait for, presses over panels, the
// two-finger pinch and the drag, and the presses held back after the loop becomes active (the key
// that ends a play-test does not act again on the resumed editor).

#include "src/Vesk.LD.Runtime/editor/EditorRig.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/ui/LdInfoPanel.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/BusObserver.h"
#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/services/LdInputManager.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using engine::input::ScriptedInputBackend;

namespace {

// Three tabs; walls paint, crates are placed, buttons have no tool.
const char* kToolCatalogue = R"({
  "toolList": [{"type": "Wall", "toolType": "UnitPaint"}, {"type": "Crate", "toolType": "UnitPlace"},
               {"type": "Tube", "toolType": "SplineEdit"}],
  "toolCatalogueList": [{"title": "Main", "data": [{"type": "Wall"}]}, {"title": "New", "data": []},
                        {"title": "Misc", "data": [{"type": "Crate"}]}]
})";

// The game's flow in a play-test, once given the loop: the key that ends it resumes the loop in the
// same frame, before or after the loop's own step by creation order.
class PlayEndProbe : public Behaviour {
public:
    Ref<LdToolUpdateLoop> loop;
    Ref<LdInputManager> input;
    void Update() override {
        LdToolUpdateLoop* editor = loop.Get();
        const LdInputManager* keys = input.Get();
        if (editor && keys && !editor->isToolUpdating &&
            (keys->UIStartButtonDown() || keys->EnterPlayButtonDown()))
            editor->Resume();
    }
};

class LdToolUpdateLoopTest : public editor_test::EditorRigTest {
protected:
    void SetUp() override {
        EditorRigTest::SetUp();
        model_test::UseCatalogue(kToolCatalogue);
        script = std::make_unique<ScriptedInputBackend>();
        input = GameObject::Create("Ld Input")->AddComponent<LdInputManager>();
        grid = GameObject::Create("World Grid")->AddComponent<WorldGrid>();
        earlyProbe = GameObject::Create("Flow Before")->AddComponent<PlayEndProbe>();
        loop = BuildLdToolLoop(nullptr, nullptr, view, input);
        loop->worldGrid = grid;
        earlyProbe->input = input;
        observer = BusObserver::Add([this](EventKey event, const EventArgs& args) {
            if (event.type != &EnumInfoOf(LDEvent::SaveLevel))
                return;
            std::string line(event.type->NameOf(event.value));
            const std::string rest = BusObserver::FormatArgs(args);
            if (!rest.empty())
                line += " " + rest;
            events.push_back(line);
        });
        StepFrames(1);
        loop->Enter();
        StepFrames(1);
        events.clear();
    }
    void TearDown() override {
        BusObserver::Remove(observer);
        script.reset();
        EditorRigTest::TearDown();
    }
    int64_t Next() const { return Time::frameCount() + 1; }
    void Keys(const std::vector<const char*>& keys, bool down) {
        const int64_t at = Next();
        for (const char* key : keys)
            script->Key(at, key, down);
    }
    // The events of a press frame and of its release frame.
    std::vector<std::string> Press(const std::vector<const char*>& keys) {
        events.clear();
        Keys(keys, true);
        StepFrames(1);
        Keys(keys, false);
        StepFrames(1);
        return events;
    }
    bool MapEnabled() const { return input->player && input->player->MapsEnabled(LdInputManager::LD_MAP); }

    std::unique_ptr<ScriptedInputBackend> script;
    LdInputManager* input = nullptr;
    WorldGrid* grid = nullptr;
    PlayEndProbe* earlyProbe = nullptr;
    LdToolUpdateLoop* loop = nullptr;
    int observer = 0;
    std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

TEST_F(LdToolUpdateLoopTest, EnterSelectsTheDefaultTypeAndExitGoesDormant) {
    // Entering (done by the fixture) chose walls, whose tool paints.
    EXPECT_TRUE(loop->isToolUpdating);
    EXPECT_TRUE(MapEnabled());
    EXPECT_TRUE(grid->gameObject()->activeSelf());
    EXPECT_EQ(loop->selectUnitType, UnitType::Wall);
    EXPECT_EQ(loop->activedTool, ToolType::UnitPaint);
    EXPECT_EQ(loop->lastTool, ToolType::UnitPaint);
    EXPECT_EQ(loop->operatingState, ToolType::None);
    EXPECT_EQ(loop->TraceText(), "UnitPaint None");

    events.clear();
    loop->Exit();
    EXPECT_EQ(events, (Lines{"SelectUnitEditTool false"}));
    EXPECT_FALSE(loop->isToolUpdating);
    EXPECT_FALSE(MapEnabled());
    EXPECT_FALSE(grid->gameObject()->activeSelf());
    EXPECT_EQ(loop->activedTool, ToolType::None);
    EXPECT_EQ(loop->lastTool, ToolType::None);
    EXPECT_EQ(loop->lastOperatingState, ToolType::None);
    EXPECT_EQ(loop->TraceText(), "None None");
    EXPECT_TRUE(Press({"Escape"}).empty()) << "a dormant loop hears no shortcut";

    events.clear();
    loop->Enter();
    EXPECT_EQ(events, (Lines{"SelectUnitType 256", "SelectUnitEditTool false"}));
    EXPECT_TRUE(MapEnabled());
}

TEST_F(LdToolUpdateLoopTest, ATypeSwitchesToItsToolAndTheEditRequestOnlyLeavesTheTool) {
    struct Case {
        UnitType type;
        ToolType active;
        ToolType last;
    } cases[] = {
        {UnitType::Crate, ToolType::UnitPlace, ToolType::UnitPaint},
        {UnitType::Button, ToolType::UnitPlace, ToolType::UnitPaint}, // no tool entry: the tool stays
        {UnitType::Tube, ToolType::SplineEdit, ToolType::UnitPlace},
        {UnitType::Wall, ToolType::UnitPaint, ToolType::SplineEdit},
    };
    for (const Case& c : cases) {
        events.clear();
        GameUtil::Dispatch(nullptr, LDEvent::SelectUnitType, c.type);
        EXPECT_EQ(events.at(1), "SelectUnitEditTool false") << int(c.type);
        EXPECT_EQ(loop->selectUnitType, c.type);
        EXPECT_EQ(loop->activedTool, c.active) << int(c.type);
        EXPECT_EQ(loop->lastTool, c.last) << int(c.type);
        EXPECT_EQ(loop->operatingState, ToolType::None);
    }

    // The edit request keeps tool and state; its end, from the edit state, goes back to the tool.
    GameUtil::Dispatch(nullptr, LDEvent::SelectUnitEditTool, true);
    EXPECT_EQ(loop->activedTool, ToolType::UnitPaint);
    EXPECT_EQ(loop->operatingState, ToolType::None);
    loop->operatingState = ToolType::UnitEdit;
    GameUtil::Dispatch(nullptr, LDEvent::SelectUnitEditTool, true);
    EXPECT_EQ(loop->operatingState, ToolType::UnitEdit) << "a second request leaves the menu open";
    events.clear();
    GameUtil::Dispatch(nullptr, LDEvent::SelectUnitEditTool, false);
    EXPECT_EQ(events, (Lines{"SelectUnitEditTool false", "ExitEditUnit"}));
    EXPECT_EQ(loop->operatingState, ToolType::None);
    EXPECT_EQ(loop->activedTool, ToolType::UnitPaint);
    GameUtil::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::None);
    EXPECT_EQ(loop->activedTool, ToolType::UnitPaint);

    // The quick actions hold the loop still while they show.
    GameUtil::Dispatch(nullptr, LDEvent::ShowLdQuickAction, true);
    EXPECT_FALSE(loop->isToolUpdating);
    EXPECT_TRUE(Press({"Escape"}).empty());
    GameUtil::Dispatch(nullptr, LDEvent::ShowLdQuickAction, false);
    EXPECT_TRUE(loop->isToolUpdating);
}

TEST_F(LdToolUpdateLoopTest, TheIdleShortcutsDispatchTheirEvents) {
    const int tabs = 3;
    struct Case {
        std::vector<const char*> keys;
        Lines expected;
    } cases[] = {
        {{"S"}, {}}, // S alone pans down
        {{"Left Ctrl", "S"}, {"SaveLevel"}},
        {{"Left Ctrl", "Z"}, {"UndoCommand"}},
        {{"Left Ctrl", "Y"}, {"RedoCommand"}},
        {{"Left Ctrl", "Z", "Y"}, {"UndoCommand", "RedoCommand"}},
        {{"Z"}, {}},
        {{"Escape"}, {"TryExitEditLevel"}},
        {{"F5"}, {"PlayLevel"}},
        // X is also the eraser's modifier: held it chooses the eraser, released the tool before.
        {{"X", "F5"}, {"SwitchTool 2", "TryExitEditLevel", "SwitchTool 1"}},
        {{"F7"}, {"PlayLevel 1"}},
        {{"F6"}, {}},
        {{"1"}, {"SelectToolTab 0"}},
        {{"3"}, {"SelectToolTab 2"}},
        {{"0"}, {"SelectToolTab " + std::to_string(tabs)}},
        {{"4"}, {"SelectToolTab " + std::to_string(tabs)}},
        {{"5"}, {}},
        {{"2", "7"}, {"SelectToolTab 1"}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const char* key : c.keys)
            name += std::string(key) + "+";
        EXPECT_EQ(Press(c.keys), c.expected) << name;
    }
}

TEST_F(LdToolUpdateLoopTest, TheInfoKeyTogglesTheSessionsInfoPanel) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto* session = GameObject::Create("Ld Tool")->AddComponent<LdToolControl>();
    session->ldInfoPanel = BuildLdInfoPanel(canvas);
    EXPECT_EQ(Press({"I"}), Lines{}) << "without a session nothing shows";
    EXPECT_FALSE(session->ldInfoPanel->gameObject()->activeSelf());
    loop->tool = session;
    EXPECT_EQ(Press({"I"}), Lines{});
    EXPECT_TRUE(session->ldInfoPanel->gameObject()->activeSelf());
    Press({"I"});
    StepSeconds(0.5);
    EXPECT_FALSE(session->ldInfoPanel->gameObject()->activeSelf());
}

TEST_F(LdToolUpdateLoopTest, SAlonePansDownWithoutSavingAndTheSaveChordDoesNotPan) {
    const float before = agent->position().y;
    Keys({"S"}, true);
    StepFrames(8);
    Keys({"S"}, false);
    StepFrames(1);
    EXPECT_TRUE(events.empty());
    // Eight frames of a full axis at zoom 0: 8 × 18 / 64 cells.
    EXPECT_NEAR(agent->position().y - before, -8 * 18.0f / 64.0f, 1e-4f);
    const float saved = agent->position().y;
    Keys({"Left Ctrl", "S"}, true);
    StepFrames(8);
    Keys({"Left Ctrl", "S"}, false);
    StepFrames(1);
    EXPECT_EQ(events, (Lines{"SaveLevel"}));
    EXPECT_EQ(agent->position().y, saved);

    // The arrow keys step one cell per press, W and D pan up and right, = zooms out.
    const Vector3 start = agent->position();
    Press({"Right"});
    Press({"Up"});
    EXPECT_NEAR(agent->position().x - start.x, 1, 1e-5f);
    EXPECT_NEAR(agent->position().y - start.y, 1, 1e-5f);
    Press({"D"});
    EXPECT_GT(agent->position().x, start.x + 1);
    Keys({"="}, true);
    StepFrames(4);
    Keys({"="}, false);
    StepFrames(1);
    EXPECT_GT(view->zoomLerp, 0.0f);
}

TEST_F(LdToolUpdateLoopTest, ShortcutsWaitForTheirStatesAndFreeButtons) {
    GameObject* tubeObject = GameObject::Create("Tube");
    auto* tube = tubeObject->AddComponent<Unit>();
    tube->type = UnitType::Tube;
    GameObject* crateObject = GameObject::Create("Crate");
    auto* crate = crateObject->AddComponent<Unit>();
    crate->type = UnitType::Crate;
    struct Case {
        ToolType state;
        Unit* selected;
        std::vector<const char*> keys;
        Lines expected;
    } cases[] = {
        {ToolType::GroupSelect, nullptr, {"Left Ctrl", "S"}, {"SaveLevel"}},
        {ToolType::GroupSelect, nullptr, {"Left Ctrl", "Z"}, {"UndoCommand"}},
        {ToolType::GroupSelect, nullptr, {"Escape"}, {}},
        // The tube is on no grid: after the undo its selection is left.
        {ToolType::UnitSingleSelect, tube, {"Left Ctrl", "Z"}, {"UndoCommand", "SetLdToolVisible true"}},
        {ToolType::UnitSingleSelect, tube, {"Left Ctrl", "S"}, {}},
        {ToolType::UnitSingleSelect, crate, {"Left Ctrl", "Z"}, {}},
        {ToolType::UnitSingleSelect, crate, {"Left Ctrl", "Y"}, {}},
        {ToolType::UnitMove, nullptr, {"F5"}, {}},
        // After the eraser's first press nothing idle works until another tool is chosen.
        {ToolType::UnitDelete, nullptr, {"Left Ctrl", "S"}, {}},
        {ToolType::UnitDelete, nullptr, {"F5"}, {}},
        {ToolType::UnitDelete, nullptr, {"1"}, {}},
    };
    for (const Case& c : cases) {
        loop->operatingState = c.state;
        loop->selectUnit = c.selected;
        EXPECT_EQ(Press(c.keys), c.expected) << int(c.state) << " " << c.keys.back();
    }
    loop->operatingState = ToolType::None;
    loop->selectUnit = nullptr;

    // A held cursor button keeps save and undo back; the loading flag and a pause stop everything.
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_EQ(Press({"Left Ctrl", "S"}), Lines{});
    EXPECT_EQ(Press({"Left Ctrl", "Z"}), Lines{});
    SetMouseButton(0, false);
    StepFrames(1);
    GameLauncher::InLoadingState = true;
    EXPECT_EQ(Press({"Left Ctrl", "S"}), Lines{});
    GameLauncher::InLoadingState = false;
    loop->Pause();
    EXPECT_EQ(Press({"F5"}), Lines{});
    // The grid still follows the pointer while paused.
    SetMouse({Width() / 2 + 200, Height() / 2});
    StepFrames(1);
    EXPECT_EQ(WorldGrid::CurrentPos,
              WorldGrid::GetGridPosByWorldPos(WorldUnder({Width() / 2 + 200, Height() / 2})));
}

TEST_F(LdToolUpdateLoopTest, TheKeyThatEndsAPlayTestDoesNotActOnTheResumedLoop) {
    // Escape ("UI Start") and F5 end the play-test before the loop's step of the same frame; held
    // past the long-press time and released, they do nothing; pressed again they act.
    earlyProbe->loop = loop;
    for (const char* key : {"Escape", "F5"}) {
        loop->Pause();
        events.clear();
        Keys({key}, true);
        StepFrames(1);
        EXPECT_TRUE(loop->isToolUpdating) << key;
        StepSeconds(1.5);
        Keys({key}, false);
        StepFrames(2);
        EXPECT_EQ(events, Lines{}) << key;
        const Lines again = Press({key});
        EXPECT_EQ(again, (Lines{std::string(key) == "F5" ? "PlayLevel" : "TryExitEditLevel"})) << key;
    }

    // A flow that resumes after the loop's step: the next frames see the key held, not pressed.
    auto* lateProbe = GameObject::Create("Flow After")->AddComponent<PlayEndProbe>();
    lateProbe->loop = loop;
    lateProbe->input = input;
    earlyProbe->loop = nullptr;
    loop->Pause();
    events.clear();
    Keys({"Escape"}, true);
    StepFrames(1);
    EXPECT_TRUE(loop->isToolUpdating);
    StepFrames(70);
    Keys({"Escape"}, false);
    StepFrames(1);
    EXPECT_EQ(events, Lines{});

    // A key held since before a pause is held back, one pressed afterwards passes.
    loop->Pause();
    Keys({"X"}, true);
    StepFrames(1);
    loop->Resume();
    EXPECT_EQ(Press({"F5"}), (Lines{"PlayLevel"})) << "the held eraser modifier does not turn F5 into leave";
    Keys({"X"}, false);
    StepFrames(1);

    // Resuming a running loop holds nothing back: a chord already held still saves.
    Keys({"Left Ctrl"}, true);
    StepFrames(1);
    loop->Resume();
    EXPECT_EQ(Press({"S"}), (Lines{"SaveLevel"}));
    Keys({"Left Ctrl"}, false);
    StepFrames(1);
}

TEST_F(LdToolUpdateLoopTest, TheGamesFlowEndsThePlayTestAndTheEditorDoesNotHearTheKeyAgain) {
    // The session and the game's flow of the editor scene: the flow hears "UI Start" or "Enter Play"
    // in a play-test and ends it, the session resumes the loop; before and after the loop's step.
    GameObject* root = GameObject::Create("Ld Tool");
    auto* session = root->AddComponent<LdToolControl>();
    auto* layers = GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
    session->layerManager = layers;
    layers->tool = session;
    session->updateLoop = loop;
    for (bool flowFirst : {false, true}) {
        ZuriLdGameFlowControl* flow = nullptr;
        LdToolUpdateLoop* running = loop;
        if (flowFirst) {
            // A loop made after the flow, so that the flow's step comes first.
            loop->Exit();
            flow = GameObject::Create("Level Flow")->AddComponent<ZuriLdGameFlowControl>();
            running = BuildLdToolLoop(nullptr, session, view, input);
            running->worldGrid = grid;
            session->updateLoop = running;
            StepFrames(1);
            running->Enter();
        } else {
            flow = GameObject::Create("Level Flow")->AddComponent<ZuriLdGameFlowControl>();
        }
        flow->tool = session;
        flow->ldInput = input;
        StepFrames(1);
        for (const char* key : {"Escape", "F5"}) {
            GameLauncher::GameMode = GameMode::LdPlayLevel;
            running->Pause();
            events.clear();
            Keys({key}, true);
            StepFrames(1);
            EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel) << key << flowFirst;
            EXPECT_TRUE(running->isToolUpdating) << key << flowFirst;
            StepSeconds(1.25);
            Keys({key}, false);
            StepFrames(1);
            Lines editing;
            for (const std::string& line : events)
                if (line == "TryExitEditLevel" || line == "PlayLevel")
                    editing.push_back(line);
            EXPECT_EQ(editing, Lines{}) << key << flowFirst;
        }
        engine::DestroyImmediate(flow->gameObject());
    }
}

TEST_F(LdToolUpdateLoopTest, PressesOverListedPanelsAreDroppedAndTheirReleasesKept) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* bar = GameObject::Create("Side Bar", canvas->transform());
    bar->AddComponent<ui::Image>();
    auto* rect = bar->GetComponent<ui::RectTransform>();
    GameUtil::SetSize(rect, 200, 200);
    GameObject* other = GameObject::Create("Label", canvas->transform());
    other->AddComponent<ui::Image>();
    auto* otherRect = other->GetComponent<ui::RectTransform>();
    GameUtil::SetSize(otherRect, 200, 200);
    otherRect->anchoredPosition = {400, 0};
    loop->ignoreRects = {rect};
    struct Case {
        Vector2 at;
        bool dropped;
    } cases[] = {
        {{Width() / 2, Height() / 2}, true}, {{Width() / 2 + 400, Height() / 2}, false}, {{20, 20}, false}};
    for (const Case& c : cases) {
        SetMouse(c.at);
        StepFrames(1);
        SetMouseButton(0, true);
        StepFrames(1);
        EXPECT_EQ(loop->mainCursorDown, !c.dropped) << c.at.x;
        EXPECT_TRUE(loop->mainCursorHold);
        SetMouseButton(0, false);
        StepFrames(1);
        EXPECT_TRUE(loop->mainCursorUp) << c.at.x;
    }
    loop->ignoreRects.clear();
    SetMouse({Width() / 2, Height() / 2});
    SetMouseButton(1, true);
    StepFrames(1);
    EXPECT_TRUE(loop->subCursorDown) << "without listed panels nothing is dropped";
    SetMouseButton(1, false);
    StepFrames(1);
}

TEST_F(LdToolUpdateLoopTest, TwoFingersPanAndPinchAndTheDragKeepsTheGrabbedPoint) {
    const Vector2 mid{Width() / 2, Height() / 2};
    view->SetLdCamOrthSize(20);
    StepFrames(1);
    struct Case {
        float halfApart;
        float size;
    } cases[] = {{100, 20}, {200, 10}, {50, 40}, {0, 40}, {100, 20}};
    for (const Case& c : cases) {
        SetTouches({{1, {mid.x - c.halfApart, mid.y}}, {2, {mid.x + c.halfApart, mid.y}}});
        StepFrames(1);
        EXPECT_EQ(loop->operatingState, ToolType::TouchCanvasMove);
        EXPECT_FLOAT_EQ(view->GetLdCamOrthSize(), c.size) << c.halfApart;
    }
    // A lifted finger still counts in the frame it lifts.
    SetTouches({{1, {mid.x - 100, mid.y}}});
    StepFrames(2);
    EXPECT_EQ(loop->operatingState, ToolType::None);

    // Fingers that land on one point leave the size alone, then pinch from where they parted.
    SetTouches({{1, mid}, {2, mid}});
    StepFrames(1);
    EXPECT_FLOAT_EQ(view->GetLdCamOrthSize(), 20);
    SetTouches({{1, {mid.x - 50, mid.y}}, {2, {mid.x + 50, mid.y}}});
    StepFrames(1);
    EXPECT_FLOAT_EQ(view->GetLdCamOrthSize(), 20);
    SetTouches({{1, {mid.x - 100, mid.y}}, {2, {mid.x + 100, mid.y}}});
    StepFrames(1);
    EXPECT_FLOAT_EQ(view->GetLdCamOrthSize(), 10);
    SetTouches({});
    StepFrames(2);

    // Two fingers moving together drag the level under them.
    const Vector3 grabbed = WorldUnder({mid.x + 100, mid.y + 50});
    SetTouches({{1, {mid.x + 50, mid.y + 50}}, {2, {mid.x + 150, mid.y + 50}}});
    StepFrames(1);
    SetTouches({{1, {mid.x - 250, mid.y - 100}}, {2, {mid.x - 150, mid.y - 100}}});
    StepFrames(2);
    EXPECT_NEAR(WorldUnder({mid.x - 200, mid.y - 100}).x, grabbed.x, 1e-3f);
    EXPECT_NEAR(WorldUnder({mid.x - 200, mid.y - 100}).y, grabbed.y, 1e-3f);
    SetTouches({});
    StepFrames(1);

    // The pointer drag pins the grabbed point the same way.
    SetMouse({300, 200});
    StepFrames(1);
    const Vector3 held = WorldUnder({300, 200});
    loop->EnterCanvasMoveOperation();
    EXPECT_EQ(loop->operatingState, ToolType::CanvasMove);
    SetMouse({700, 500});
    StepFrames(1);
    loop->UpdateCanvasMoveOperation();
    StepFrames(1);
    EXPECT_NEAR(WorldUnder({700, 500}).x, held.x, 1e-3f);
    EXPECT_NEAR(WorldUnder({700, 500}).y, held.y, 1e-3f);
}

TEST_F(LdToolUpdateLoopTest, TheTraceWritesTheToolWhenItChanged) {
    PlayTrace::OpenMemory();
    StepFrames(1);
    GameUtil::Dispatch(nullptr, LDEvent::SelectUnitType, UnitType::Crate);
    StepFrames(1);
    loop->Exit();
    StepFrames(1);
    PlayTrace::Close();
    Lines tool;
    for (const std::string& line : PlayTrace::Lines())
        if (line.find(" editor tool ") != std::string::npos)
            tool.push_back(line.substr(line.find(" editor tool ") + 13));
    EXPECT_EQ(tool, (Lines{"UnitPaint None", "UnitPlace None", "None None"}));
}

} // namespace
