/*
 * Checks how a dialog unit passes its stored toggles and key to its DialogSource, and what play
 * and reset do to both. The first test drives the unit's setters and reads the source's fields
 * back. The second loads a small localization file, adds a DialogsManager, enters play, triggers
 * the source and resets the unit before the hint is due.
 */
#include "game/gadgets/DialogUnit.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Template.h"
#include "engine/text/Localization.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/flow/dialog/DialogsManager.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/services/GameSettings.h"
#include "support/LevelPlay.h"

#include <fstream>

using namespace engine;

namespace {

class DialogUnitTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
    // Gives null when the placed unit is of another class.
    DialogUnit* MakeDialog() { return dynamic_cast<DialogUnit*>(Place(UnitType::Dialog, GridRect(3, 2))); }
};

TEST_F(DialogUnitTest, TheTogglesAndTheKeySetUpItsSource) {
    DialogUnit* unit = MakeDialog();
    ASSERT_NE(unit, nullptr);
    DialogSource* source = unit->dialogSource.Get();
    ASSERT_EQ(unit->TriggerTarget(), source);
    EXPECT_EQ(unit->type, UnitType::Dialog);
    struct Case {
        const char* key;
        int index;
        DialogType type;
        bool disable, byInput, reveal;
    };
    // The rows run in order on one unit, and each expects what the earlier rows left behind. Input
    // disabling, for example, is switched on in the fourth row and stays on until index 2 clears
    // it in the seventh.
    const Case cases[] = {
        {DialogUnit::TOGGLE_DIALOG_TYPE, 0, DialogType::Dialog, false, false, false},
        {DialogUnit::TOGGLE_DIALOG_TYPE, 1, DialogType::Hint, false, false, false},
        {DialogUnit::TOGGLE_DIALOG_TYPE, 2, DialogType::Instruction, false, false, false},
        {DialogUnit::TOGGLE_SHOULD_DISABLE_INPUT, 1, DialogType::Instruction, true, false, false},
        {DialogUnit::TOGGLE_INPUT_CONTROL_CONTINUE, 1, DialogType::Instruction, true, true, false},
        {DialogUnit::TOGGLE_REVEAL_HIDDEN, 1, DialogType::Instruction, true, true, true},
        // Only index 1 switches a flag on.
        {DialogUnit::TOGGLE_SHOULD_DISABLE_INPUT, 2, DialogType::Instruction, false, true, true},
        {DialogUnit::TOGGLE_REVEAL_HIDDEN, 0, DialogType::Instruction, false, true, false},
    };
    for (const Case& c : cases) {
        unit->SetToggleStateData(c.key, c.index);
        EXPECT_EQ(source->type, c.type) << c.key << " " << c.index;
        EXPECT_EQ(source->shouldDisableInput, c.disable) << c.key << " " << c.index;
        EXPECT_EQ(source->inputControlContinue, c.byInput) << c.key << " " << c.index;
        EXPECT_EQ(source->shouldRevealHidden, c.reveal) << c.key << " " << c.index;
    }
    // A stored type the unit does not have shows nothing, with a warning.
    unit->SetToggleStateData(DialogUnit::TOGGLE_DIALOG_TYPE, 7);
    EXPECT_EQ(source->type, DialogType::Unknown);
    EXPECT_TRUE(HasLog("dialog type 7", LogLevel::Warning));

    // The key can be read back as a property and as string data, and it reaches the source at
    // once; an unknown property name gives nullopt.
    unit->SetProperty(DialogUnit::TOGGLE_DIALOG_KEY, "A");
    EXPECT_EQ(source->key, "A");
    EXPECT_EQ(unit->GetProperty(DialogUnit::TOGGLE_DIALOG_KEY), "A");
    EXPECT_EQ(unit->GetStringData(DialogUnit::TOGGLE_DIALOG_KEY), "A");
    EXPECT_EQ(unit->GetProperty("other"), std::nullopt);
}

TEST_F(DialogUnitTest, ItsMarkerShowsInEditOnlyAndAResetCancelsAPendingHint) {
    const auto file = dataDir() / "terms.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Initialize reads it.
    std::ofstream(file)
        << R"({"languages": ["English"], "terms": {"hints/Wait Five": {"English": "Jump<time=5>"}}})";
    Localization::Initialize(file);
    Localization::SetLanguage("English");
    GameSettings::instance()->LanguageKey = "English";
    GameObject::Create("Dialogs")->AddComponent<DialogsManager>();
    DialogUnit* unit = MakeDialog();
    // Index 1 is the Hint type, which matches the "hints/" prefix of the term above; the key
    // itself is given without the prefix.
    unit->SetToggleStateData(DialogUnit::TOGGLE_DIALOG_TYPE, 1);
    unit->SetProperty(DialogUnit::TOGGLE_DIALOG_KEY, "Wait Five");
    unit->EnterPlayState();
    EXPECT_FALSE(unit->mainVisual->activeSelf());
    unit->dialogSource->SetState(true);
    // Triggering the source only schedules the hint, which leaves time for the reset to cancel it.
    EXPECT_TRUE(unit->dialogSource->scheduled());
    unit->ResetState();
    EXPECT_FALSE(unit->dialogSource->scheduled());
    EXPECT_TRUE(unit->mainVisual->activeSelf());
    // Six seconds go past the term's time of 5, so a hint that was still pending would have sent
    // its event by now.
    StepSeconds(6);
    EXPECT_EQ(EventCount("GameEvent.TriggerDialogBySource"), 0);
}

} // namespace
