// The interactive trigger, the restart checker, the scan wave and sized zones: one interact event per
// press while a source holds the trigger on and none while loading or outside; the restart button's
// level-reset event; the wave's fade on material copies and the shared materials back afterwards.

#include "Drumel.Common/GameLauncher.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/gadgets/CheckResetScene.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/GeneralZoneUnit.h"
#include "game/gadgets/InteractiveTrigger.h"
#include "game/gadgets/InteractiveTriggerUnit.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/PlayerScanWaveAnimation.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

class InteractAndSceneToolsTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        // Centre -1 and height 2 put the floor's top at y 0, where a character with a 0.8 box
        // rests at 0.4.
        MakeBlock("Floor", {0, -1}, {60, 2});
    }
    void TearDown() override {
        // The flag is static and outlives the test, so it is cleared here as well in case a test
        // ends while it is set; otherwise the next test would start in the loading state.
        GameLauncher::InLoadingState = false;
        LevelPlayTest::TearDown();
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        unit->UpdateVisual();
        return unit;
    }
    // Gives the frame of each interact event in log order, and checks on the way that each carries
    // the quoted text the test gave the unit.
    std::vector<int64_t> InteractFrames() const {
        std::vector<int64_t> frames;
        for (const EventRecord& record : events())
            if (record.name == "GameEvent.InteractEvent") {
                EXPECT_EQ(record.args, "\"open sesame\"");
                frames.push_back(record.frame);
            }
        return frames;
    }
    // A press of E at each of the frames after now.
    void Presses(const std::vector<int>& offsets) {
        // The script wants absolute frames. At frame 100 an offset of 1 gives key down at 101 and
        // key up at 103, so offsets have to lie more than two apart for the presses to stay
        // separate.
        const int64_t now = Time::frameCount();
        std::string text;
        for (const int at : offsets)
            text += std::to_string(now + at) + " key down E\n" + std::to_string(now + at + 2) + " key up E\n";
        // A failed ASSERT in this helper marks the test as failed but returns only from the
        // helper; the test body goes on.
        ASSERT_TRUE(Script(text));
    }
};

TEST_F(InteractAndSceneToolsTest, AnInteractiveTriggerSendsOneEventPerPressWhileItsSourceHoldsItOn) {
    auto* button = Place<PlayerButtonUnit>("Units/Button", GridRect(4, 0));
    // The trigger lies six columns from the button and the cat never goes near it. Its area state
    // comes from the button it is linked to as a target.
    auto* unit = Place<InteractiveTriggerUnit>("Units/InteractiveTrigger", GridRect(10, 3));
    unit->SetProperty(InteractiveTriggerUnit::ACTION_PROMPT, "HINT_OPEN");
    unit->SetProperty(InteractiveTriggerUnit::INTERATE_EVENT, "open sesame");
    unit->SetProperty(InteractiveTriggerUnit::ACTION_BUTTON, "Interact");
    InteractiveTrigger* trigger = unit->target.Get();
    button->button->AddTarget(trigger);
    input();
    PlayerZuri* cat = MakeCat({0, 0.4f});
    StepFrames(2);

    // Outside the area: nothing.
    Presses({1});
    // Runs past the key up at offset 3, so the next script starts with E released.
    StepFrames(6);
    EXPECT_TRUE(InteractFrames().empty());

    // Onto the button's cell, whose middle is at x 4.5.
    MoveTo(cat, {4.5f, 0.4f});
    StepFrames(1);
    // The presses below mean nothing unless the button has switched the trigger on, so the test
    // stops here if it has not.
    ASSERT_TRUE(trigger->inArea);
    EXPECT_EQ(trigger->dialogSource->key, "HINT_OPEN");
    EXPECT_TRUE(trigger->dialogSource->State());
    // Drops earlier log lines so that the count of two below belongs to these presses.
    ClearLogs();
    // The event must come in the frame of the key down: offsets 1 and 10 give first and first + 9.
    // Holding E for two frames must not add another.
    const int64_t first = Time::frameCount() + 1;
    Presses({1, 10});
    StepFrames(20);
    EXPECT_EQ(InteractFrames(), (std::vector<int64_t>{first, first + 9}));
    EXPECT_EQ(CountLogs("Interact with open sesame"), 2);

    // While loading: nothing.
    GameLauncher::InLoadingState = true;
    // The cat is still on the button, so the loading flag is the one thing that blocks this press.
    Presses({1});
    StepFrames(6);
    // The list keeps growing over the test, so an unchanged size of 2 means that no event was
    // added.
    EXPECT_EQ(InteractFrames().size(), 2u);
    GameLauncher::InLoadingState = false;

    // The source lets go: the prompt goes and presses do nothing.
    MoveTo(cat, {0, 0.4f});
    // Leaving the button must clear both the area flag and the prompt in this one frame.
    StepFrames(1);
    EXPECT_FALSE(trigger->inArea);
    EXPECT_FALSE(trigger->dialogSource->State());
    Presses({1});
    StepFrames(6);
    EXPECT_EQ(InteractFrames().size(), 2u);

    // The strings round-trip through the record; the respawn entry turns the target off.
    UnitData record = unit->CreateUnitDataForSaving();
    // A second unit in another cell, given none of the strings by hand, so what it returns can
    // only come from the record.
    auto* copy = Place<InteractiveTriggerUnit>("Units/InteractiveTrigger", GridRect(12, 3));
    copy->SetUnitData(record);
    EXPECT_EQ(copy->GetProperty(InteractiveTriggerUnit::INTERATE_EVENT), "open sesame");
    EXPECT_EQ(copy->GetProperty(InteractiveTriggerUnit::ACTION_BUTTON), "Interact");
    // An unknown key gives no value, which differs from a known key with an empty string.
    EXPECT_EQ(copy->GetProperty("no such key"), std::nullopt);
    // Switched on by hand, since no source is linked to the copy; without this the check after the
    // respawn entry would prove nothing.
    copy->target->SetState(true);
    copy->EnterRespawnState();
    EXPECT_FALSE(copy->target->State());
    copy->EnterPlayState();
    // The visual is hidden while playing and comes back with the reset.
    EXPECT_FALSE(copy->visualGO->activeSelf());
    copy->ResetState();
    EXPECT_TRUE(copy->visualGO->activeSelf());
}

TEST_F(InteractAndSceneToolsTest, TheRestartButtonSendsTheLevelResetEventWhenAskedTo) {
    input();
    auto* checker = GameObject::Create("Restart")->AddComponent<CheckResetScene>();
    // The reaction to the key is a choice on the component; this one sends an event.
    checker->OnReset = CheckResetScene::Type::LevelResetEvent;
    StepFrames(1);
    const int64_t now = Time::frameCount();
    // R is held for two frames, and the count below still has to be one.
    ASSERT_TRUE(Script(std::to_string(now + 1) + " key down R\n" + std::to_string(now + 3) + " key up R\n"));
    StepFrames(6);
    EXPECT_EQ(EventCount("GameEventBasic.LevelReset"), 1);
}

TEST_F(InteractAndSceneToolsTest, TheScanWaveFadesOnCopiesAndPutsTheSharedMaterialsBack) {
    GameObject* object = GameObject::Create("Scanner");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    auto base = std::make_shared<Material>("Body");
    auto wave = std::make_shared<Material>("Wave");
    // The alpha property is named on the material and starts at 0, so the fade has a known start
    // and any write to the shared material would show.
    wave->alphaProperty = PlayerScanWaveAnimation::WAVE_ALPHA;
    wave->SetFloat(PlayerScanWaveAnimation::WAVE_ALPHA, 0);
    renderer->SetSharedMaterials({base, wave});
    auto* scan = object->AddComponent<PlayerScanWaveAnimation>();
    scan->mainRenderer = renderer;
    StepFrames(1);

    scan->SetState(true);
    EXPECT_NE(renderer->sharedMaterials()[1], wave) << "the wave runs on the renderer's own copy";
    // 16 frames are 0.25 s and give half the alpha, so the whole fade takes about 32 frames. The
    // tolerance of 0.05 is between one and two frames of it.
    StepFrames(16);
    EXPECT_NEAR(scan->WaveAlpha(), 0.5f, 0.05f);
    // 36 frames in total, past the end of the fade, so the value must stand at exactly 1.
    StepFrames(20);
    EXPECT_FLOAT_EQ(scan->WaveAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(wave->GetFloat(PlayerScanWaveAnimation::WAVE_ALPHA), 0.0f) << "the shared one untouched";

    scan->SetState(false);
    // More than a full fade; the shared materials return only when the fade out has ended, not
    // when it is asked for.
    StepFrames(40);
    EXPECT_EQ(renderer->sharedMaterials()[1], wave) << "faded out, the shared materials are back";
    EXPECT_EQ(renderer->sharedMaterials()[0], base);

    // A reset mid-fade puts them back too, and leaves the state alone.
    scan->SetState(true);
    // About a quarter of the way in, so a tween is still running when the reset comes.
    StepFrames(8);
    scan->Reset();
    EXPECT_EQ(renderer->sharedMaterials()[1], wave);
    EXPECT_TRUE(scan->State());
    // Longer than the fade had left. A tween that survived the reset would have had time to put
    // its copy back on the renderer.
    StepFrames(40);
    EXPECT_EQ(renderer->sharedMaterials()[1], wave) << "the cancelled fade writes no more";
}

TEST_F(InteractAndSceneToolsTest, AGeneralZoneSizesItsColliderToItsCellsAndItsVisualWithTheOffset) {
    GameObject* object = GameObject::Create("Zone");
    auto* zone = object->AddComponent<GeneralZoneUnit>();
    GameObject* collider = GameObject::Create("Collider", object->transform());
    GameObject* visual = GameObject::Create("Visual", object->transform());
    // Built without a template, so the two transforms are linked by hand.
    zone->colliderTF = collider->transform();
    zone->visualTF = visual->transform();
    zone->visualScaleOffset = {0.5f, 0.25f, 2};
    // Four by two cells. With cells one unit wide the collider scales to (4, 2, 1) and the visual
    // to (4.5, 2.25, 3), since the z offset of 2 is added to a base of 1.
    zone->InitUnitData(GridRect({0, 0}, {3, 1}));
    zone->UpdateVisual();
    const Vector2 size = zone->gridRect().worldSize();
    EXPECT_EQ(collider->transform()->localScale(), Vector3(size.x, size.y, 1));
    EXPECT_EQ(visual->transform()->localScale(), Vector3(size.x + 0.5f, size.y + 0.25f, 3));
}

} // namespace
