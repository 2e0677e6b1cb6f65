/*
 * Switches dialog sources on and off and checks when they ask for a dialog to be shown or hidden.
 * The fixture writes a small term file whose time tags decide whether a hint shows at once or
 * after a wait, then creates a manager and a probe that counts the show and hide events. Each case
 * sets the state of a source, steps the clock and compares the counts. The cases share the static
 * game mode and level key, which SetUp sets anew each time.
 */
#include "game/flow/dialog/DialogSource.h"

#include "../../services/ProgressFixture.h"
#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "devtools/LevelCheat.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/flow/dialog/DialogsManager.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"

#include <fstream>

using engine::GameObject;
using engine::Localization;
using namespace progresstest;

namespace {

// Counts what the sources send to the manager and the display.
class SourceProbe : public engine::EventListener {
public:
    int shown = 0;
    int hidden = 0;
    // The argument of each hide event in order of arrival, kept apart from the count so that a
    // case can check both.
    std::vector<bool> hideArgs;
    void OnShow() { ++shown; }
    void OnHide(bool recover) {
        ++hidden;
        hideArgs.push_back(recover);
    }

protected:
    const engine::ListenerTable& Listeners() const override {
        // Static because the function returns a reference, which has to stay valid after the call.
        static const engine::ListenerTable table{
            engine::On<&SourceProbe::OnShow>("OnShow", {GameEvent::ShowDialog}),
            engine::On<&SourceProbe::OnHide>("OnHide", {GameEvent::HideDialog}),
        };
        return table;
    }
};

class DialogSourceTest : public ProgressTest {
protected:
    // Terms and language must be in place before a source looks up its text, and the level key
    // before a short key such as "A" can lead to "W01_L01_A".
    void SetUp() override {
        ProgressTest::SetUp();
        const auto file = dataDir() / "terms.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before Initialize reads it.
        std::ofstream(file) << R"({"languages": ["English"], "terms": {
            "hints/Wait Five": {"English": "Jump now<time=5>"},
            "hints/At Once": {"English": "Jump now<time=0>"},
            "hints/No Tag": {"English": "Jump now"},
            "dialogs/W01_L01_A": {"English": "@Duvev: Hello"}
        }})";
        Localization::Initialize(file);
        Localization::SetLanguage("English");
        GameSettings::instance()->LanguageKey = "English";
        GameLauncher::GameMode = GameMode::PlayLevel;
        LevelContainerFlow::LevelKey = "W01_L01";
        manager = GameObject::Create("Dialogs")->AddComponent<DialogsManager>();
        probe = GameObject::Create("Probe")->AddComponent<SourceProbe>();
        StepFrames(1);
    }

    // Type and key are set after the component exists but before SetState, which is what acts on
    // them. The key leaves out the "hints/" or "dialogs/" that the terms carry.
    DialogSource* Source(DialogType type, const char* key) {
        auto* source = GameObject::Create(key)->AddComponent<DialogSource>();
        source->type = type;
        source->key = key;
        return source;
    }

    DialogsManager* manager = nullptr;
    SourceProbe* probe = nullptr;
};

// The wait runs from the first activation: 2 s, a toggle, then 2.9 s make 4.9 s with nothing
// shown, and 0.2 s more pass the five.
TEST_F(DialogSourceTest, TimedHintWaitsOnceThroughToggles_AndAResetCancelsTheWait) {
    DialogSource* hint = Source(DialogType::Hint, "Wait Five");
    hint->SetState(true);
    EXPECT_TRUE(hint->scheduled());
    StepSeconds(2);
    hint->SetState(false);
    hint->SetState(true);
    EXPECT_EQ(probe->shown, 0);
    EXPECT_EQ(probe->hidden, 1) << "a hint with a wait hides when switched off";
    StepSeconds(2.9);
    EXPECT_EQ(probe->shown, 0);
    StepSeconds(0.2);
    EXPECT_EQ(probe->shown, 1) << "five seconds after the first activation, once";
    // A second wait begun by the toggle at 2 s would end at 7 s; stepping on to about 11 s shows
    // there was none.
    StepSeconds(6);
    EXPECT_EQ(probe->shown, 1);

    // Reset readies the source for a fresh wait; the later Reset, one second into that wait,
    // cancels it.
    hint->Reset();
    hint->SetState(true);
    StepSeconds(1);
    hint->Reset();
    EXPECT_FALSE(hint->scheduled());
    StepSeconds(6);
    EXPECT_EQ(probe->shown, 1);
}

// Switching off sends a hide but leaves the wait running; Reset is what cancels it, as the test
// above shows.
TEST_F(DialogSourceTest, HintSwitchedOffDuringItsWaitStillShows) {
    DialogSource* hint = Source(DialogType::Hint, "Wait Five");
    hint->SetState(true);
    hint->SetState(false);
    StepSeconds(5.1);
    EXPECT_EQ(probe->shown, 1);
}

// A time of 0 and a missing tag both show at once but part ways when switched off: 0 leaves the
// box up, no tag hides it.
TEST_F(DialogSourceTest, UntimedHintsShowAtOnce_TimeZeroStaysWhenSwitchedOff) {
    struct Case {
        const char* key;
        int hides;
    };
    for (const Case& c : {Case{"At Once", 0}, Case{"No Tag", 1}}) {
        SCOPED_TRACE(c.key);
        // Only the counters restart here. hideArgs keeps growing over both cases, so the check
        // after the loop expects one value in total, from "No Tag".
        probe->shown = probe->hidden = 0;
        DialogSource* hint = Source(DialogType::Hint, c.key);
        hint->SetState(true);
        EXPECT_EQ(probe->shown, 1);
        EXPECT_FALSE(hint->scheduled());
        hint->SetState(false);
        EXPECT_EQ(probe->hidden, c.hides);
    }
    EXPECT_EQ(probe->hideArgs, std::vector<bool>{false}) << "the box hides without giving input back";
}

TEST_F(DialogSourceTest, ScheduleShowsItsNoticeOnlyInAPlayTest) {
    TextNotification::SetDeveloperTest(&LevelCheat::InDeveloperSession);
    GameObject::Create("Notices")->AddComponent<TextNotification>();
    Source(DialogType::Hint, "Wait Five")->SetState(true);
    EXPECT_TRUE(TextNotification::instance->textList->empty()) << "a player sees no schedule";

    // The same hint is scheduled again in the other mode, so the mode alone accounts for the
    // notice.
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    Source(DialogType::Hint, "Wait Five")->SetState(true);
    ASSERT_FALSE(TextNotification::instance->textList->empty());
    EXPECT_EQ(TextNotification::instance->textList->back()->mainLabel->text,
              "Schedule Trigger Wait Five in 5 sec");
}

// The world is installed before it is made current, and made current before its level is played,
// so that the node exists when the loop fetches it. Revealing moves hiddenState from 1 to 2, and
// each pass sets it back to 1 so that the second type is tested too.
TEST_F(DialogSourceTest, RevealsTheHiddenPartOnEveryActivationWhateverItsType) {
    InstallWorlds({{"W01", World("W01", "", {Node("L01", true, "", {}, true)})}});
    GameProgress::SetCurrentWorld("W01");
    GameProgress::PlayLevel("L01");
    for (DialogType type : {DialogType::Unknown, DialogType::Dialog}) {
        GameProgress::LoadedMapData()->GetNodeData("L01")->hiddenState = 1;
        DialogSource* source = Source(type, "A");
        source->shouldRevealHidden = true;
        source->SetState(true);
        EXPECT_EQ(GameProgress::LoadedMapData()->GetNodeData("L01")->hiddenState, 2) << int(type);
    }
}

// The probe still listens after the manager is gone, so a show sent by a source itself would be
// counted. The hint has a five-second tag, yet nothing is scheduled.
TEST_F(DialogSourceTest, WithoutAManagerSourcesSendIntoNothing) {
    GameObject::DestroyImmediate(manager->gameObject());
    DialogSource* hint = Source(DialogType::Hint, "Wait Five");
    hint->SetState(true);
    EXPECT_FALSE(hint->scheduled()) << "the time counts as -1";
    hint->SetState(false);
    Source(DialogType::Dialog, "A")->SetState(true);
    EXPECT_EQ(probe->shown, 0);
}

} // namespace
