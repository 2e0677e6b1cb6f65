// The editor's shared dialogs as built for the editor scene, driven by the shipped "Level Edit" keys
// and the pointer: opening by key (exact keys, default texts, titles), the confirm dialog's answers
// in their order, the text dialog's old and new text, the field focused a frame later, the selection
// given back on close, presses that began before a dialog opened, the routing of submitted texts and
// the openers of the property and rename dialogs.

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdConfirmDialog.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdTextInputDialog.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdLevelData.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/services/LdInputManager.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/events/BusObserver.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// A unit with one text property that it keeps trimmed, so the value read back differs from the one set.
class TrimmedNoteUnit final : public Unit {
public:
    // The tests build on this starting value: it is the old text the property dialog shows, and
    // typed characters land after it.
    std::string note = "old";
    std::optional<std::string> GetProperty(const std::string& key) override {
        // An empty optional means the unit has no such property, which differs from a property
        // whose text is empty. The "missing" menu entry relies on this.
        return key == "note" ? std::optional<std::string>(note) : std::nullopt;
    }
    void SetProperty(const std::string& key, const std::string& value) override {
        if (key != "note")
            return;
        // Only spaces are trimmed, and only at the ends. "old x " gives first 0 and last 4, so
        // substr(0, 5) keeps "old x". A text of nothing but spaces finds no first character; it
        // becomes empty here, since substr from npos would throw.
        const size_t first = value.find_first_not_of(' ');
        const size_t last = value.find_last_not_of(' ');
        note = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
};

// Asks the save question when "Exit" goes down, as the editor's loop does; made before the dialogs its
// update runs before theirs in a frame, made after them it runs after.
class ExitOpener final : public Behaviour {
public:
    // Set by the fixture after both openers exist; Update does nothing while it is empty.
    Ref<LdInputManager> input;
    // One-shot: a test arms it before each press, and Update disarms it when it asks, so one
    // arming gives one question at most.
    bool armed = false;
    void Update() override {
        if (armed && input && input->ExitButtonDown()) {
            armed = false;
            LdDialogManager::Show(this, "Ld Level Save");
        }
    }
};

// Builds a style whose three labels are the same for every key, so the tests can check them as
// constants. An empty title makes the dialog hide its title, and defaultText is what the field
// shows when the asker gives no text of its own.
LdDialogStyle Style(const char* key, bool input, const char* title, const char* defaultText = "") {
    LdDialogStyle style;
    style.key = key;
    style.haveInput = input;
    style.mainTitle = title;
    style.submitText = "Yes";
    style.cancelText = "No";
    style.blankText = "Back";
    style.defaultMainText = defaultText;
    return style;
}

// Builds one set of dialogs per test and records the events they send. Tests open dialogs through
// Ask or an opener, drive them with scripted keys or clicks, then compare what Answers returns.
class LdDialogsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The driver gets a way to run a single frame, so its clicks advance the same engine loop
        // as the tests' own StepFrames calls.
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        SetMouse({5, 5});
        canvas_ = engine::testing::UiDriver::MakeCanvas();
        // Stands outside the dialogs as the thing selected before one opens, so the tests can see
        // the selection come back to it.
        side_ = engine::testing::UiDriver::MakeImage("Side Button", canvas_, {60, 660}, {80, 40});
        side_->AddComponent<ui::Button>();
        input_ = GameObject::Create("Ld Input")->AddComponent<LdInputManager>();
        // The order of the next three lines matters: creation order decides update order, so one
        // opener has to be made before BuildLdDialogs and the other after it. Moving either would
        // leave one of the two orders untested.
        earlyOpener_ = GameObject::Create("Early Opener")->AddComponent<ExitOpener>();
        manager_ = BuildLdDialogs(canvas_, input_);
        lateOpener_ = GameObject::Create("Late Opener")->AddComponent<ExitOpener>();
        earlyOpener_->input = lateOpener_->input = input_;
        // Replaces the whole dictionary, so only these four keys open anything unless a test adds
        // more. They cover a question with and without a title, and a text dialog with and without
        // a default text.
        manager_->dialogStyleDict = {
            {"Ld Level Save", Style("Ld Level Save", false, "Save the level?")},
            {"Bare", Style("Bare", false, "")},
            {"Ld Level Rename", Style("Ld Level Rename", true, "Rename", "untitled")},
            {"Unit property edit", Style("Unit property edit", true, "Property")},
        };
        // Keeps events whose name begins with "LDEvent." or "MDEvent."; rfind from position 0 is a
        // prefix test. Arguments follow after a space, giving lines such as
        // LDEvent.ConfirmDialogSubmit "Ld Level Save", which the tests compare as whole strings.
        observer_ = BusObserver::Add([this](EventKey event, const EventArgs& args) {
            const std::string name = event.ToString();
            if (name.rfind("LDEvent.", 0) == 0 || name.rfind("MDEvent.", 0) == 0)
                events_.push_back(name + (args.size() ? " " + BusObserver::FormatArgs(args) : ""));
        });
        StepFrames(1);
    }
    // The observer goes first because its lambda holds this fixture and writes to events_; events
    // sent while the engine shuts down must not reach it.
    void TearDown() override {
        BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }

    LdConfirmDialog* confirm() const { return manager_->confirmDialog.Get(); }
    LdTextInputDialog* text() const { return manager_->textInputDialog.Get(); }
    bool ConfirmOpen() const { return confirm()->gameObject()->activeSelf(); }
    bool TextOpen() const { return text()->gameObject()->activeSelf(); }
    // Returns a marker for a hidden title, so a title that is switched off cannot be mistaken for
    // one that is shown but empty.
    std::string TitleOf(const Ref<ui::Text>& title) const {
        return title->gameObject()->activeSelf() ? title->text : "(hidden)";
    }
    // Looks a button up by its object's name. It returns a reference and so has no null to give
    // back; an unknown name throws and fails the test.
    ui::RectTransform& ButtonRect(Component* dialog, const char* name) const {
        for (auto* button : dialog->GetComponentsInChildren<ui::Button>())
            if (button->gameObject()->name == name)
                return *button->GetComponent<ui::RectTransform>();
        throw std::runtime_error(name);
    }
    // Events sent since the last call, leaving out the dialogs' own open and close notices.
    std::vector<std::string> Answers() {
        // Reading also empties the record, so tests call this once just to discard what opening a
        // dialog sent. The remaining events keep the order they were sent in.
        std::vector<std::string> out;
        for (const std::string& e : events_)
            if (e.rfind("LDEvent.TextInputDialogEnable", 0) != 0 &&
                e.rfind("LDEvent.ShowGeneralDialog", 0) != 0)
                out.push_back(e);
        events_.clear();
        return out;
    }
    // Leaving out defaultText or title means the style's own is used. An empty string is a given
    // text: it shows an empty field and counts as the old text.
    void Ask(const std::string& key, std::optional<std::string> defaultText = std::nullopt,
             std::optional<std::string> title = std::nullopt) {
        LdDialogManager::Show(nullptr, key, defaultText, title);
    }
    // The key down from the next frame for `frames` frames, then up; steps until one frame after.
    void Hold(const char* key, int frames) {
        // Keys are scripted by absolute frame number. From frame 100, Hold("Escape", 10) puts the
        // key down at 101 and up at 111, then steps 11 frames, so the release has been processed
        // on return.
        const int64_t next = Time::frameCount() + 1;
        driver_->script().Key(next, key, true);
        driver_->script().Key(next + frames, key, false);
        StepFrames(frames + 1);
    }

    std::unique_ptr<engine::testing::UiDriver> driver_;
    GameObject* canvas_ = nullptr;
    GameObject* side_ = nullptr;
    LdInputManager* input_ = nullptr;
    LdDialogManager* manager_ = nullptr;
    ExitOpener* earlyOpener_ = nullptr;
    ExitOpener* lateOpener_ = nullptr;
    std::vector<std::string> events_;
    // The handle from BusObserver::Add, needed to remove the observer in TearDown.
    int observer_ = 0;
};

TEST_F(LdDialogsTest, AKeyOpensItsDialogWithTheStyleOrTheGivenTexts) {
    struct Case {
        const char* key;
        std::optional<std::string> defaultText;
        std::optional<std::string> title;
        const char* open; // "confirm", "text" or "none"
        const char* shownTitle;
        const char* field;
        // None when the asker gave no text, even though the field then shows the style's default.
        // "Ld Level Rename" shows "untitled" with no old text, but asked with "" it has an empty
        // old text.
        std::optional<std::string> oldText;
    } cases[] = {
        {"Ld Level Save", std::nullopt, std::nullopt, "confirm", "Save the level?", "", std::nullopt},
        {"Ld Level Save", "ignored", "Leave the level?", "confirm", "Leave the level?", "", std::nullopt},
        {"Bare", std::nullopt, std::nullopt, "confirm", "(hidden)", "", std::nullopt},
        {"Ld Level Rename", std::nullopt, std::nullopt, "text", "Rename", "untitled", std::nullopt},
        {"Ld Level Rename", "Room 2", "Rename Room 2", "text", "Rename Room 2", "Room 2", "Room 2"},
        {"Ld Level Rename", "", std::nullopt, "text", "Rename", "", ""},
        // Keys compare exactly.
        {"ld level save", std::nullopt, std::nullopt, "none", "", "", std::nullopt},
        {"Ld Level Save ", std::nullopt, std::nullopt, "none", "", "", std::nullopt},
        {"Nothing", "x", "y", "none", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.defaultText.value_or("(none)"));
        events_.clear();
        Ask(c.key, c.defaultText, c.title);
        // Checks the confirm dialog first, so it would hide a text dialog open at the same time.
        // The check that both are closed at the end of each round keeps that from carrying over.
        const std::string open = ConfirmOpen() ? "confirm" : TextOpen() ? "text" : "none";
        EXPECT_EQ(open, c.open);
        if (open == "confirm") {
            EXPECT_EQ(TitleOf(confirm()->title), c.shownTitle);
            EXPECT_EQ(confirm()->dialogKey, c.key);
            EXPECT_EQ(confirm()->submitLabel->text, "Yes");
            EXPECT_EQ(confirm()->cancelLabel->text, "No");
            EXPECT_EQ(confirm()->blankLabel->text, "Back");
        } else if (open == "text") {
            EXPECT_EQ(TitleOf(text()->title), c.shownTitle);
            EXPECT_EQ(text()->fieldText(), c.field);
            EXPECT_EQ(text()->oldText, c.oldText);
            EXPECT_EQ(text()->dialogKey, c.key);
        }
        // Read from events_ directly, because Answers leaves these notices out. Exactly one is
        // expected per opening, and none for an unknown key.
        const bool notified =
            std::count(events_.begin(), events_.end(), "LDEvent.TextInputDialogEnable true") == 1;
        EXPECT_EQ(notified, open != "none");
        // Both dialogs are closed whichever one was open. The count below therefore also shows
        // that the one already closed stays silent.
        confirm()->OnClose();
        text()->OnCancel();
        EXPECT_FALSE(ConfirmOpen() || TextOpen());
        // Closing tells once, and closing a closed dialog tells nothing.
        EXPECT_EQ(std::count(events_.begin(), events_.end(), "LDEvent.TextInputDialogEnable false"),
                  open != "none" ? 1 : 0);
        // Closing by code must not count as a submit or a deny.
        EXPECT_TRUE(Answers().empty());
    }
}

TEST_F(LdDialogsTest, TheConfirmDialogAnswersSubmitThenShortCancelThenLongCancel) {
    struct Case {
        const char* what;
        // Each key has its own length in frames. 10 and 70 lie on either side of the long-press
        // time, which separates closing from denying.
        std::vector<std::pair<const char*, int>> keys; // held together from the same frame
        std::vector<std::string> answers;
        bool stillOpen;
    } cases[] = {
        {"submit", {{"Return", 2}}, {"LDEvent.ConfirmDialogSubmit \"Ld Level Save\""}, false},
        {"a short cancel closes without an answer", {{"Escape", 10}}, {}, false},
        {"a long cancel denies", {{"Escape", 70}}, {"LDEvent.ConfirmDialogDeny \"Ld Level Save\""}, false},
        {"submit wins over cancel",
         {{"Return", 3}, {"Escape", 3}},
         {"LDEvent.ConfirmDialogSubmit \"Ld Level Save\""},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ask("Ld Level Save");
        // A frame passes before the keys go down, so the press clearly begins after the dialog
        // opened; a key already down at opening is ignored.
        StepFrames(1);
        Answers();
        const int64_t next = Time::frameCount() + 1;
        // Hold scripts a single key and steps at once, so keys pressed together are scripted here
        // first. Stepping one frame past the longest hold, 71 for a hold of 70, takes in the last
        // release.
        int longest = 0;
        for (const auto& [key, frames] : c.keys) {
            driver_->script().Key(next, key, true);
            driver_->script().Key(next + frames, key, false);
            longest = std::max(longest, frames);
        }
        StepFrames(longest + 1);
        EXPECT_EQ(Answers(), c.answers);
        EXPECT_EQ(ConfirmOpen(), c.stillOpen);
        // Does nothing after a case that closed the dialog; otherwise it keeps a failed case from
        // spoiling the next.
        confirm()->OnClose();
        StepFrames(1);
    }
}

TEST_F(LdDialogsTest, TheKeyThatOpenedADialogNeitherClosesNorDeniesItHowEverLongItIsHeld) {
    // Escape opens the question in the frame it goes down, from an update before or after the
    // dialog's own, and the player keeps holding it past the long-press time. Each opener asks twice:
    // the dialog's first and a later activation.
    for (ExitOpener* opener : {earlyOpener_, lateOpener_, earlyOpener_, lateOpener_}) {
        SCOPED_TRACE(opener->gameObject()->name);
        opener->armed = true;
        // 130 frames is well beyond the 70 that deny in the test above, so only the rule about the
        // opening press can keep the dialog open and silent here.
        Hold("Escape", 130);
        EXPECT_TRUE(ConfirmOpen());
        EXPECT_TRUE(Answers().empty());
        // A new press then counts.
        Hold("Escape", 5);
        EXPECT_FALSE(ConfirmOpen());
        EXPECT_TRUE(Answers().empty());
    }
    // The text dialog likewise: the Return that opened it does not submit the default text.
    driver_->script().Key(Time::frameCount() + 1, "Return", true);
    // The press spans the opening: Return goes down in the first frame stepped, the dialog is
    // asked for after that frame, and the key comes up three frames later, within the four stepped
    // next.
    driver_->script().Key(Time::frameCount() + 4, "Return", false);
    StepFrames(1);
    Ask("Ld Level Rename", "Room 2");
    StepFrames(4);
    EXPECT_TRUE(TextOpen());
    EXPECT_TRUE(Answers().empty());
    Hold("Return", 1);
    // Only the first event is compared, since a rename submit is followed by the events it is
    // routed to. The field was not edited, so old and new text are equal.
    EXPECT_EQ(Answers().front(), "LDEvent.TextInputSubmit \"Ld Level Rename\" \"Room 2\" \"Room 2\"");
}

TEST_F(LdDialogsTest, DialogsBuiltWithoutAnInputManagerTakeTheScenesWhenFirstOpened) {
    LdDialogManager* other = BuildLdDialogs(canvas_, nullptr);
    other->dialogStyleDict = manager_->dialogStyleDict;
    // With the fixture's own styles gone, only the second set knows the key, so the question has
    // to open there.
    manager_->dialogStyleDict.clear();
    Ask("Ld Level Save");
    // Checked before any frame is stepped: the input manager is found during the opening itself.
    // The Return below then shows that keys reach the dialog through it.
    EXPECT_EQ(other->confirmDialog->inputManager.Get(), input_);
    StepFrames(1);
    Answers();
    Hold("Return", 1);
    EXPECT_EQ(Answers(), Lines{"LDEvent.ConfirmDialogSubmit \"Ld Level Save\""});
}

// The Cancel button denies on a plain click, while a short press of the cancel key only closes the
// dialog. Close is the button that gives no answer.
TEST_F(LdDialogsTest, TheConfirmDialogsButtonsSubmitDenyAndClose) {
    struct Case {
        const char* button;
        std::vector<std::string> answers;
    } cases[] = {
        {"Submit", {"LDEvent.ConfirmDialogSubmit \"Ld Level Save\""}},
        {"Cancel", {"LDEvent.ConfirmDialogDeny \"Ld Level Save\""}},
        {"Close", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Ask("Ld Level Save");
        StepFrames(1);
        Answers();
        driver_->Click(ButtonRect(confirm(), c.button));
        EXPECT_EQ(Answers(), c.answers);
        EXPECT_FALSE(ConfirmOpen());
    }
}

TEST_F(LdDialogsTest, TheSelectedButtonOfAQuestionIsPlainlyLighterThanTheOthers) {
    Ask("Ld Level Save");
    // Leaves time for a colour change on selection to finish before the drawn colours are read.
    StepSeconds(0.2);
    auto lookOf = [&](const char* name) {
        return ButtonRect(confirm(), name).GetComponent<ui::Image>()->drawColor();
    };
    // An assertion that stops the test, because comparing brightness means nothing if another
    // button holds the selection.
    ASSERT_EQ(ui::EventSystem::Get().currentSelectedGameObject(),
              ButtonRect(confirm(), "Submit").gameObject());
    for (const char* other : {"Cancel", "Close"}) {
        SCOPED_TRACE(other);
        // Compares the red channel only. With another button at 0.4, the selected one has to be
        // above 0.6.
        EXPECT_GT(lookOf("Submit").r, lookOf(other).r * 1.5f);
    }
}

TEST_F(LdDialogsTest, TheTextDialogSubmitsTheOldTextWithTheEditedOneAndForgetsIt) {
    // Opened without a default text: the style's text shows and the old text is none.
    Ask("Ld Level Rename");
    // The field takes focus a frame after opening, so text typed before this step would not reach
    // it.
    StepFrames(1);
    Input::AddInputString("-b");
    StepFrames(1);
    Hold("Return", 1);
    // The old text is reported as none although the field started from "untitled". The general
    // submit comes first, then the events a level rename is routed to.
    EXPECT_EQ(Answers(), (Lines{"LDEvent.TextInputSubmit \"Ld Level Rename\" none \"untitled-b\"",
                                "LDEvent.LevelRenameSubmit \"untitled-b\"", "LDEvent.DiskDataLoaded true"}));
    EXPECT_FALSE(TextOpen());
    EXPECT_EQ(text()->oldText, std::nullopt);

    // Opened with one: it is the old text, edited or not; cancel answers nothing.
    Ask("Ld Level Rename", "Room 2");
    StepFrames(1);
    Input::AddInputString("b");
    StepFrames(1);
    // Clicking Submit has to give the same events as the Return key did above.
    driver_->Click(ButtonRect(text(), "Submit"));
    EXPECT_EQ(Answers(), (Lines{"LDEvent.TextInputSubmit \"Ld Level Rename\" \"Room 2\" \"Room 2b\"",
                                "LDEvent.LevelRenameSubmit \"Room 2b\"", "LDEvent.DiskDataLoaded true"}));
    Ask("Ld Level Rename", "Room 3");
    StepFrames(1);
    Hold("Escape", 1);
    EXPECT_FALSE(TextOpen());
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(text()->oldText, std::nullopt);
}

TEST_F(LdDialogsTest, TheFieldTakesTypingAFrameLaterAndTheSelectionComesBackOnClose) {
    ui::EventSystem::Get().SetSelectedGameObject(side_);
    Ask("Ld Level Rename", "Room");
    ui::InputField* field = text()->inputField.Get();
    // Checked in the frame of opening, before any step, to pin down that focus comes later and not
    // at once.
    EXPECT_FALSE(field->isFocused());
    StepFrames(1);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(driver_->SelectedName(), "Field");
    text()->OnCancel();
    // The selection returns during the close itself; no frame is stepped in between.
    EXPECT_EQ(driver_->SelectedName(), "Side Button");

    Ask("Ld Level Save");
    // Unlike the text field, the confirm dialog's Submit button is selected at once on opening.
    EXPECT_EQ(driver_->SelectedName(), "Submit");
    confirm()->OnClose();
    EXPECT_EQ(driver_->SelectedName(), "Side Button");

    // A dialog asked for over an open one keeps the first place to return to.
    Ask("Ld Level Save");
    // When this second dialog opens, the selection is already on the first one's Submit button.
    // That button must not replace the side button as the place to return to.
    Ask("Ld Level Rename");
    StepFrames(1);
    text()->OnCancel();
    confirm()->OnClose();
    EXPECT_EQ(driver_->SelectedName(), "Side Button");
}

TEST_F(LdDialogsTest, SubmittedTextsGoToTheirOwnersEventsByExactKey) {
    struct Case {
        const char* key;
        std::vector<std::string> sent;
    } cases[] = {
        {"Ld Level Rename", {"LDEvent.LevelRenameSubmit \"new\"", "LDEvent.DiskDataLoaded true"}},
        {"Ld Level Merge", {"LDEvent.LevelMergeSubmit \"new\""}},
        {"Md Level Rename", {"MDEvent.RenameUnitSubmit \"new\""}},
        {"Md Edit Map Key", {"MDEvent.EditMapKeySubmit \"new\""}},
        {"ld level rename", {}},
        {"Ld Folder Create", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Sends the submit event without opening a dialog, so the routing is tested alone and the
        // keys need no style.
        GameUtil::Dispatch(nullptr, LDEvent::TextInputSubmit, std::string(c.key),
                           std::optional<std::string>("old"), std::string("new"));
        std::vector<std::string> sent = Answers();
        // The observer records the dispatched event too. It has to be there before the next line
        // erases it, leaving only what the routing sent on; a key without a route leaves nothing.
        ASSERT_FALSE(sent.empty());
        sent.erase(sent.begin());
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(LdDialogsTest, TheRenameOpenersAskWithTheCurrentName) {
    // The name in the event becomes both the field's text and the old text.
    GameUtil::Dispatch(nullptr, LDEvent::LevelRename, std::string("Room 7"));
    EXPECT_TRUE(TextOpen());
    EXPECT_EQ(text()->dialogKey, "Ld Level Rename");
    EXPECT_EQ(text()->fieldText(), "Room 7");
    EXPECT_EQ(text()->oldText, "Room 7");
    text()->OnCancel();
    // The fixture has no style for this key, and a key without a style opens nothing, so it is
    // added before the event is sent.
    manager_->dialogStyleDict["Md Edit Map Key"] = Style("Md Edit Map Key", true, "Map key");
    GameUtil::Dispatch(nullptr, MDEvent::EditMapKey, std::string("W01"));
    EXPECT_EQ(text()->dialogKey, "Md Edit Map Key");
    EXPECT_EQ(text()->oldText, "W01");
    text()->OnCancel();
    manager_->dialogStyleDict["Md Level Rename"] = Style("Md Level Rename", true, "Rename level");
    MdUnit* node = GameObject::Create("Node")->AddComponent<MdUnit>();
    auto level = std::make_shared<MdLevelData>();
    // This event carries the map node instead of a text, so the opener has to read the current
    // name from the level data set on the node.
    level->SetLevelName("L02 Cave");
    node->SetData(level);
    GameUtil::Dispatch(nullptr, MDEvent::RenameUnit, node);
    ASSERT_TRUE(TextOpen()) << "the map node's rename asks too";
    EXPECT_EQ(text()->dialogKey, "Md Level Rename");
    EXPECT_EQ(text()->fieldText(), "L02 Cave");
    EXPECT_EQ(text()->oldText, "L02 Cave");
}

// Adds a unit with a property menu to the same dialogs, for the path from a menu entry's index to
// the property being set.
class LdUnitPropertyDialogTest : public LdDialogsTest {
protected:
    void SetUp() override {
        LdDialogsTest::SetUp();
        unit_ = GameObject::Create("Note")->AddComponent<TrimmedNoteUnit>();
        unit_->unitData.uid = 41;
        unit_->menuData = std::make_shared<UnitMenuData>();
        // Each entry pairs a property key with the title to show. Index 0 names a property the
        // unit has and index 1 one it lacks; -1 and 2 fall just outside the list.
        unit_->menuData->inputButtonData = {{"note", "Note text"}, {"missing", "Nothing"}};
    }
    TrimmedNoteUnit* unit_ = nullptr;
};

TEST_F(LdUnitPropertyDialogTest, TheOpenerAsksForTheEntrysPropertyAndTheRouteSetsIt) {
    manager_->ManualShowUnitPropertyInputDialog(unit_, 0);
    EXPECT_TRUE(TextOpen());
    // The property's name is kept by the manager apart from the dialog's key, so that the
    // submitted text can be set on the right property.
    EXPECT_EQ(manager_->textInputKey, "note");
    // The entry's title replaces the "Property" title of the style.
    EXPECT_EQ(TitleOf(text()->title), "Note text");
    EXPECT_EQ(text()->fieldText(), "old");
    StepFrames(1);
    Input::AddInputString("er  ");
    StepFrames(1);
    Hold("Return", 1);
    // The typed "er  " makes the field "older  ", and the unit trims it when the property is set.
    EXPECT_EQ(unit_->note, "older");

    // A property the unit does not have opens with the style's text and no old text.
    manager_->ShowUnitPropertyInputDialog(1);
    // This call is given only an index; the unit is the one kept in selectUnit from the manual
    // opening above.
    EXPECT_EQ(text()->oldText, std::nullopt);
    text()->OnCancel();

    // No entry at the index, or no selected unit: nothing opens.
    for (int index : {-1, 2}) {
        manager_->ShowUnitPropertyInputDialog(index);
        EXPECT_FALSE(TextOpen()) << index;
    }
    manager_->selectUnit = nullptr;
    manager_->ShowUnitPropertyInputDialog(0);
    EXPECT_FALSE(TextOpen());
    // The event brings its own unit, so it opens the dialog even though selectUnit was just
    // cleared.
    GameUtil::Dispatch(nullptr, LDEvent::ManualShowUnitPropertyInputDialog, unit_, 0);
    EXPECT_TRUE(TextOpen());
}

TEST_F(LdUnitPropertyDialogTest, APropertyEditIsOneHistoryStepOfTheValueReadBack) {
    // Created before the edit is submitted, so that there is a history to record it.
    auto* history = GameObject::Create("History")->AddComponent<LdEditCommandManager>();
    manager_->ManualShowUnitPropertyInputDialog(unit_, 0);
    StepFrames(1);
    // The field becomes "old x ". The space before the x is now inside the text and stays, while
    // the one at the end is trimmed.
    Input::AddInputString(" x ");
    StepFrames(1);
    Hold("Return", 1);
    EXPECT_EQ(unit_->note, "old x");
    // One step, holding what the unit reads back (trimmed), not what was typed.
    ASSERT_EQ(history->undoCount(), 1);
    // The history hands out its commands by their base type. The cast gives null for any other
    // kind of command, and the assertion below stops the test before the fields are read.
    const auto* change = dynamic_cast<const LdEditCommandPropertyDataChange*>(history->command(0));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->uid, 41);
    EXPECT_EQ(change->key, "note");
    EXPECT_EQ(change->oldData, "old");
    EXPECT_EQ(change->newData, "old x");
}

} // namespace
