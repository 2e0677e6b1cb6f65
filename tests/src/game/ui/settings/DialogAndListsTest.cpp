/*
 * Drives the confirm dialog and the pop-up lists with simulated presses and clicks, then checks
 * the selection, the active objects and the events heard. The fixtures build the UI by hand:
 * MenuKitTest makes the canvas, an event probe and the dialogs, and PopListTest adds an entry
 * template and an opener button. An answer travels as a game event, so the asking object knows its
 * own question only by the key in the style. Dialogs and lists select their button or entry a
 * frame after opening, so the tests step frames before they check it.
 */
#include "src/game/ui/settings/MenuEventProbe.h"

#include "game/ui/settings/LanguagePopList.h"
#include "game/ui/settings/ResolutionPopList.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/rows/SEResolution.h"

#include "game/services/GameSettings.h"

#include "engine/core/Template.h"
#include "engine/render/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <filesystem>

using namespace engine;
using namespace engine::ui;

namespace {

// Owns one question: keeps its own flag, hears every answer, closes its dialog for its own key.
class QuestionOwner final : public EventListener {
public:
    Ref<ZuriConfirmDialog> dialog;
    // Must equal the style key given to Ask, or OnAnswer drops the reply and the dialog stays up.
    std::string myKey;
    bool open = false;
    std::vector<std::string> answers;

    // The flag is set before Enter, so an answer passes the check in OnAnswer from the moment the
    // dialog is up.
    void Ask(const LdDialogStyle& style) {
        open = true;
        dialog->Enter(style);
    }
    // Answers to other owners' questions arrive here too, so both checks are needed: the key tells
    // whose question it was, and the flag drops answers while this owner has nothing pending.
    // After an accepted answer the flag is false again, so a repeated event with the same key is
    // ignored until the next Ask.
    void OnAnswer(std::string key) {
        if (!open || key != myKey)
            return;
        answers.push_back(key);
        open = false;
        dialog->Exit();
    }

protected:
    const ListenerTable& Listeners() const override {
        // Yes, no and cancel share one handler, so answers holds only keys and cannot tell which
        // button was used; the tests read that from the probe.
        static const ListenerTable table{
            On<&QuestionOwner::OnAnswer>("OnAnswer",
                                         {GameEvent::ZuriConfirmDialogYes, GameEvent::ZuriConfirmDialogNo,
                                          GameEvent::ZuriConfirmDialogCancel}),
        };
        return table;
    }
};

class MenuKitTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        settings_ = GameSettings::instance();
        canvas_ = engine::testing::UiDriver::MakeCanvas();
        probe_ = GameObject::Create("Probe")->AddComponent<MenuEventProbe>();
        // Parks the mouse in a corner, away from the widgets the tests place, so that hovering
        // does not change the selection.
        SetMouse({1270, 710});
        StepFrames(1);
    }
    // A button row with a "Value" label.
    static SEButton* ButtonRow(const std::string& name, GameObject* parent, Vector2 at) {
        // The Value child has to exist before FindComponents looks for the row's parts, because
        // MakeDialog reads valueLabel from the returned button.
        GameObject* object = engine::testing::UiDriver::MakeImage(name, parent, at, {160, 50});
        GameObject::Create("Value", object->transform())->AddComponent<Text>();
        auto* button = object->AddComponent<SEButton>();
        button->FindComponents();
        return button;
    }
    // Wires a dialog to three button rows and returns it inactive, so that Enter is what shows it.
    // With x = 300, yes sits at 200, no at 400 and the single button at 300. The single button
    // overlaps the other two, which works because the pair and the single button are not shown
    // together. The button names start with the dialog's name, which lets a test tell whose button
    // is selected.
    ZuriConfirmDialog* MakeDialog(const std::string& name, float x) {
        GameObject* root = engine::testing::UiDriver::MakeImage(name, canvas_, {x, 360}, {400, 300});
        auto* dialog = root->AddComponent<ZuriConfirmDialog>();
        dialog->titleText = GameObject::Create("Title", root->transform())->AddComponent<Text>();
        SEButton* yes = ButtonRow(name + " Yes", root, {x - 100, 300});
        SEButton* no = ButtonRow(name + " No", root, {x + 100, 300});
        SEButton* single = ButtonRow(name + " OK", root, {x, 300});
        dialog->yesText = yes->valueLabel;
        dialog->noText = no->valueLabel;
        dialog->yesSingleText = single->valueLabel;
        dialog->yesGO = yes->gameObject();
        dialog->noGO = no->gameObject();
        dialog->yesSingleGO = single->gameObject();
        // The single button calls OnYes as well, so confirming a notice sends the same yes event
        // as a question does.
        Ref<ZuriConfirmDialog> self(dialog);
        yes->OnClick.Add([self] { self->OnYes(); });
        single->OnClick.Add([self] { self->OnYes(); });
        no->OnClick.Add([self] { self->OnNo(); });
        root->SetActive(false);
        return dialog;
    }
    // The key comes back with the answer, and the cancel text decides the layout: with the default
    // the yes and no pair shows, while the notice test passes another value and gets the single
    // button.
    static LdDialogStyle Style(std::string key, std::string cancel = "no term") {
        LdDialogStyle style;
        style.key = std::move(key);
        style.mainTitle = "title term";
        style.submitText = "yes term";
        style.cancelText = std::move(cancel);
        return style;
    }

    std::unique_ptr<engine::testing::UiDriver> driver_;
    GameSettings* settings_ = nullptr;
    GameObject* canvas_ = nullptr;
    MenuEventProbe* probe_ = nullptr;
};

// Two questions with different keys are up together. A submit answers the one that holds the
// selection, and both owners hear that answer, so only the key check keeps the second dialog open.
// The second question is then answered with a click on its own no button.
TEST_F(MenuKitTest, TwoQuestionsOpenAtOnceEachOwnerClosesOnlyItsOwn) {
    ZuriConfirmDialog* applyDialog = MakeDialog("Apply", 300);
    ZuriConfirmDialog* resetDialog = MakeDialog("Reset", 900);
    auto* applyOwner = GameObject::Create("Apply owner")->AddComponent<QuestionOwner>();
    applyOwner->dialog = applyDialog;
    applyOwner->myKey = "Apply Settings";
    auto* resetOwner = GameObject::Create("Reset owner")->AddComponent<QuestionOwner>();
    resetOwner->dialog = resetDialog;
    resetOwner->myKey = "Reset Settings";

    // Apply asks second, and it is its yes button that holds the selection a frame later, so the
    // submit further down goes to Apply.
    resetOwner->Ask(Style("Reset Settings"));
    applyOwner->Ask(Style("Apply Settings"));
    // The terms are not in the table: each label shows its term.
    EXPECT_EQ(applyDialog->titleText->text, "title term");
    EXPECT_TRUE(HasLog("title term", LogLevel::Warning));
    EXPECT_FALSE(applyDialog->yesSingleGO->activeSelf());
    EXPECT_TRUE(applyDialog->noGO->activeSelf());
    EXPECT_EQ(driver_->SelectedName(), "-") << "selection waits a frame";
    StepFrames(1);
    // Both selected yes in the same frame; the later one holds.
    EXPECT_EQ(driver_->SelectedName(), "Apply Yes");

    driver_->Press("UI Submit");
    EXPECT_EQ(probe_->heard, std::vector<std::string>{"yes Apply Settings"});
    EXPECT_EQ(applyOwner->answers, std::vector<std::string>{"Apply Settings"});
    EXPECT_FALSE(applyDialog->gameObject()->activeSelf());
    EXPECT_TRUE(resetDialog->gameObject()->activeSelf()) << "the other owner ignored a key not its own";
    EXPECT_TRUE(resetOwner->open);

    // The dialog stays up after an answer until its owner calls Exit.
    driver_->Click(*resetDialog->noGO->GetComponent<RectTransform>());
    EXPECT_EQ(probe_->heard.back(), "no Reset Settings");
    EXPECT_FALSE(resetDialog->gameObject()->activeSelf());
    // Entered directly and not through Ask, so the owner's flag is still false from the last
    // answer. The cancel event is sent and heard by the probe, but OnAnswer returns early and
    // nothing calls Exit, which is why the dialog is still active at the end.
    resetDialog->Enter(Style("Reset Settings"));
    StepFrames(1);
    resetDialog->OnCancel();
    EXPECT_EQ(probe_->heard.back(), "cancel Reset Settings");
    EXPECT_TRUE(resetDialog->gameObject()->activeSelf());
}

TEST_F(MenuKitTest, ANoticeShowsOneButtonAndSelectsItAndAClosedDialogSelectsNothing) {
    ZuriConfirmDialog* dialog = MakeDialog("Notice", 400);
    dialog->Enter(Style("Saved", ""));
    EXPECT_FALSE(dialog->yesGO->activeSelf());
    EXPECT_FALSE(dialog->noGO->activeSelf());
    EXPECT_TRUE(dialog->yesSingleGO->activeSelf());
    StepFrames(1);
    EXPECT_EQ(driver_->SelectedName(), "Notice OK");
    driver_->Press("UI Submit");
    EXPECT_EQ(probe_->heard, std::vector<std::string>{"yes Saved"});

    // No owner exists in this test, so the dialog is still up from the first notice. Clearing the
    // selection means a name seen later could only come from the second Enter.
    EventSystem::Get().SetSelectedGameObject(nullptr);
    dialog->Enter(Style("Again"));
    // Exit in the same frame as Enter has to cancel the selection that was waiting for the next
    // frame. Two frames are stepped to get past the moment when it would have happened.
    dialog->Exit();
    StepFrames(2);
    EXPECT_EQ(driver_->SelectedName(), "-");
}

class PopListTest : public MenuKitTest {
protected:
    void SetUp() override {
        MenuKitTest::SetUp();
        // The template from which the lists make their entries: a 200 x 40 image with a Value text
        // and an SEButton. The text is created before FindComponents runs, in the same order as in
        // ButtonRow.
        entry_ = std::make_shared<Template>();
        entry_->name = "Entry";
        entry_->build = [](GameObject& object) {
            object.AddComponent<RectTransform>()->sizeDelta = {200, 40};
            object.AddComponent<Image>();
            GameObject::Create("Value", object.transform())->AddComponent<Text>();
            object.AddComponent<SEButton>()->FindComponents();
        };
        // Selected before a list opens, so that a test can check that closing the list hands the
        // selection back.
        opener_ = engine::testing::UiDriver::MakeImage("Opener", canvas_, {100, 100}, {50, 50})
                      ->AddComponent<Button>();
    }
    // Makes a list without opening it. The object is deactivated before the component is added, so
    // the work done on activation waits for the test's SetActive(true), when the prefab, the spawn
    // root and the order updater are already set.
    template <class T>
    T* MakeList(const std::string& name) {
        GameObject* object = GameObject::Create(name, canvas_->transform());
        object->SetActive(false);
        object->AddComponent<RectTransform>();
        GameObject* root = GameObject::Create("Entries", object->transform());
        root->AddComponent<RectTransform>();
        auto* list = object->AddComponent<T>();
        list->menuPrefab = entry_;
        list->menuSpawnRoot = root->transform();
        list->orderUpdater = root->AddComponent<MenuOrderUpdater>();
        return list;
    }
    // Entry i is child i of the spawn root, so the order of the children is the order of the list.
    std::string EntryText(ZuriPopList* list, int i) {
        return list->menuSpawnRoot->GetChild(i)->Find("Value")->gameObject()->GetComponent<Text>()->text;
    }

    std::shared_ptr<Template> entry_;
    Button* opener_ = nullptr;
};

TEST_F(PopListTest, LanguageListSelectsTheCurrentLanguageSwitchesClosesAndSaves) {
    if (!Localization::initialized())
        Localization::Initialize();
    settings_->SetLanguage("Japanese");
    auto* list = MakeList<LanguagePopList>("Languages");
    // Has to come before the list is activated: the opener is where the selection must return
    // after a choice and after a cancel.
    EventSystem::Get().SetSelectedGameObject(opener_->gameObject());
    list->gameObject()->SetActive(true);
    EXPECT_EQ(driver_->SelectedName(), "-");
    StepFrames(1);
    // Japanese was set above and is entry 2, so the list must start there and not at entry 0.
    ASSERT_EQ(list->menuSpawnRoot->childCount(), 13);
    EXPECT_EQ(EntryText(list, 2), "日本語");
    EXPECT_EQ(driver_->SelectedName(), "Entry(Clone)");
    EXPECT_EQ(EventSystem::Get().currentSelectedGameObject()->transform(), list->menuSpawnRoot->GetChild(2));

    // The ring: up from the first entry is the last.
    driver_->Press("UI Move Down");
    // A plain step from entry 2 to entry 3; the wrap itself is tried next, from entry 0 to entry
    // 12.
    EXPECT_EQ(EventSystem::Get().currentSelectedGameObject()->transform(), list->menuSpawnRoot->GetChild(3));

    // English is the last entry: up from the first.
    EventSystem::Get().SetSelectedGameObject(list->menuSpawnRoot->GetChild(0)->gameObject());
    driver_->Press("UI Move Up");
    EXPECT_EQ(EntryText(list, 12), "English");
    ASSERT_EQ(EventSystem::Get().currentSelectedGameObject()->transform(), list->menuSpawnRoot->GetChild(12));
    // This one submit has to do the whole job: switch the language, store its key, send the event,
    // close the list, give the selection back and write the settings file.
    driver_->Press("UI Submit");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(settings_->LanguageKey, "English");
    EXPECT_EQ(probe_->heard, std::vector<std::string>{"language"});
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_EQ(driver_->SelectedName(), "Opener");
    EXPECT_TRUE(std::filesystem::exists(dataDir() / GameSettings::FILE_PATH));

    // A second opening makes no new entries.
    list->gameObject()->SetActive(true);
    // English is the current language by now, so the reopened list selects entry 12 where the
    // first opening selected entry 2.
    StepFrames(2);
    EXPECT_EQ(list->menuSpawnRoot->childCount(), 13);
    EXPECT_EQ(EventSystem::Get().currentSelectedGameObject()->transform(), list->menuSpawnRoot->GetChild(12));
    driver_->Press("UI Cancel");
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_EQ(driver_->SelectedName(), "Opener");
}

TEST_F(PopListTest, AnUnknownLanguageKeepsTheLanguageButStillTellsAndCloses) {
    if (!Localization::initialized())
        Localization::Initialize();
    settings_->SetLanguage("English");
    auto* list = MakeList<LanguagePopList>("Languages");
    list->gameObject()->SetActive(true);
    StepFrames(1);
    // Replaces the key behind entry 0 after the entries were made, so the click asks for a
    // language that does not exist. The error is announced before the click because the click is
    // what logs it.
    list->languagePair[0].first = "Klingon";
    ExpectError("key not found: Klingon");
    list->OnMenuClick(0);
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(probe_->heard, std::vector<std::string>{"language"});
    EXPECT_FALSE(list->gameObject()->activeSelf());
}

TEST_F(PopListTest, ResolutionListAppliesAtOnceStaysOpenAndFallsBackToTheFirstEntry) {
    // The three sizes become entries 0 to 2 in this order. The window is 1280 x 720, so entry 2 is
    // the one selected on opening.
    Screen::SetVirtualResolutions({{1920, 1080, 60}, {1600, 900, 60}, {1280, 720, 60}});
    auto* list = MakeList<ResolutionPopList>("Resolutions");
    GameObject* rowObject =
        engine::testing::UiDriver::MakeImage("Resolution", canvas_, {600, 600}, {300, 50});
    GameObject::Create("Value", rowObject->transform())->AddComponent<Text>();
    auto* row = rowObject->AddComponent<SEResolution>();
    row->FindComponents();
    // The row opens its list through this field, so it is set before the submit below.
    row->resolutionPopList = list;
    row->OnInit(false, nullptr);
    EventSystem::Get().SetSelectedGameObject(rowObject);
    driver_->Press("UI Submit");
    ASSERT_TRUE(list->gameObject()->activeSelf());
    StepFrames(1);
    ASSERT_EQ(list->menuSpawnRoot->childCount(), 3);
    EXPECT_EQ(EntryText(list, 1), "1600 x 900");
    EXPECT_EQ(EventSystem::Get().currentSelectedGameObject()->transform(), list->menuSpawnRoot->GetChild(2));
    // Shown already: the row opens nothing more.
    row->ShowPop();
    EXPECT_EQ(list->menuSpawnRoot->childCount(), 3);

    // Takes the entry's transform where the language test passes an index. The event carries the
    // height alone, so 1600 x 900 is heard as "resolution 900".
    list->OnMenuClick(list->menuSpawnRoot->GetChild(1));
    EXPECT_EQ(Screen::resolution().width, 1600);
    EXPECT_EQ(Screen::resolution().height, 900);
    EXPECT_EQ(probe_->heard, std::vector<std::string>{"resolution 900"});
    EXPECT_TRUE(list->gameObject()->activeSelf());
    // Not an entry: nothing.
    list->OnMenuClick(rowObject->transform());
    // The row is not a child of the spawn root, so it matches no entry and the probe still holds
    // just the one line.
    EXPECT_EQ(probe_->heard.size(), 1u);
    driver_->Press("UI Cancel");
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_EQ(driver_->SelectedName(), "Resolution");

    // The window at a size the list lacks: the first entry.
    Screen::SetResolution(1000, 500, false, 60);
    list->gameObject()->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(EventSystem::Get().currentSelectedGameObject()->transform(), list->menuSpawnRoot->GetChild(0));
}

} // namespace
