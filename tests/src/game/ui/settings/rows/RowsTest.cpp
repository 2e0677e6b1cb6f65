/*
 * Checks the rows of the settings list: how they read a setting, step through its values, write
 * them back and react to selection, arrows, clicks and submit. RowsTest builds rows under a list
 * on a canvas and records their scroll requests with PanelProbe; SaveSlotRowTest adds progress
 * records for the slots. The order within a test matters: the setting is prepared first, OnInit
 * then takes over the current value, and only after that is the row stepped or clicked.
 */
#include "src/game/ui/settings/MenuEventProbe.h"

#include "game/ui/settings/looks/SwappaleSprite.h"
#include "game/ui/settings/looks/SwappaleTransformOffset.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/rows/SELanguage.h"
#include "game/ui/settings/rows/SEResolution.h"
#include "game/ui/settings/rows/SESaveSlot.h"
#include "game/ui/settings/rows/SEToggleRow.h"
#include "game/ui/settings/rows/SettingEntryArrow.h"
#include "game/ui/settings/rows/SettingEntryFromCode.h"

#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"

#include "engine/render/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <fmt/format.h>

#include <fstream>

using namespace engine;
using namespace engine::ui;

namespace {

// Records what its rows ask of it.
class PanelProbe final : public Behaviour, public IGameGUIPanel {
public:
    std::vector<std::string> calls;
    // fmt writes a whole float without decimals, so a height of 50 ends the line as "50".
    void OnScrollTo(float y, float height) override { calls.push_back(fmt::format("to {} {}", y, height)); }
    void OnScrollToStart() override { calls.push_back("start"); }
    void OnScrollToEnd() override { calls.push_back("end"); }
};

// Takes the place of a vibration device and keeps the levels sent to it in order, so an extra or
// missing write shows up in the list.
struct Haptics final : ISettingsHapticsOutput {
    std::vector<float> levels;
    void SetOutputLevel(float level) override { levels.push_back(level); }
};

class RowsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        settings_ = GameSettings::instance();
        canvas_ = engine::testing::UiDriver::MakeCanvas();
        panel_ = canvas_->AddComponent<PanelProbe>();
        list_ = GameObject::Create("List", canvas_->transform());
        list_->AddComponent<RectTransform>();
        SetMouse({1270, 710});
        StepFrames(1);
    }
    // A row with a title, a value label and, when asked, its two arrows.
    template <class T>
    T* MakeRow(const std::string& name, float y, bool arrows = false) {
        GameObject* row = engine::testing::UiDriver::MakeImage(name, list_, {400, y}, {300, 50});
        for (const char* label : {"Title", "Value"})
            GameObject::Create(label, row->transform())->AddComponent<Text>();
        if (arrows)
            for (const char* side : {"Arrow L", "Arrow R"}) {
                // The character at index 6 of the name is L or R. The row spans x from 250 to 550,
                // so the arrows at 230 and 570, each 30 wide, stand just outside it and do not
                // take its clicks.
                GameObject* arrow = engine::testing::UiDriver::MakeImage(
                    side, row, {side[6] == 'L' ? 230.0f : 570.0f, y}, {30, 30});
                auto* a = arrow->AddComponent<SettingEntryArrow>();
                a->isLeft = side[6] == 'L';
                a->mainImage = arrow->GetComponent<Image>();
                a->selectedSprite = std::make_shared<Sprite>();
                a->unselectedSprite = std::make_shared<Sprite>();
            }
        T* entry = row->AddComponent<T>();
        // Runs last because it looks up the children created above.
        entry->FindComponents();
        return entry;
    }
    std::string Value(SettingEntry* row) { return row->valueLabel->text; }

    std::unique_ptr<engine::testing::UiDriver> driver_;
    GameSettings* settings_ = nullptr;
    GameObject* canvas_ = nullptr;
    GameObject* list_ = nullptr;
    PanelProbe* panel_ = nullptr;
};

TEST_F(RowsTest, TwoValuesWrapBothWaysAndWriteTheSettingAtOnce) {
    settings_->ScreenShakeOn = true;
    auto* row = MakeRow<SEScreenShakeToggle>("Shake", 500);
    row->OnInit(false, panel_);
    EXPECT_EQ(row->currentSelectdIndex, 1);
    EXPECT_EQ(Value(row), SettingEntry::GetToggleString(1));
    // Index 1 means on. With two values a step either way flips the row: right from 1 wraps to 0,
    // and left from 0 wraps back to 1.
    row->OnRight();
    EXPECT_EQ(row->currentSelectdIndex, 0);
    EXPECT_FALSE(settings_->ScreenShakeOn);
    EXPECT_EQ(Value(row), SettingEntry::GetToggleString(0));
    EXPECT_TRUE(row->ValueChanged());
    row->OnLeft();
    EXPECT_EQ(row->currentSelectdIndex, 1);
    EXPECT_TRUE(settings_->ScreenShakeOn);
    // The row compares with the value it had at OnInit, so going there and back counts as
    // unchanged.
    EXPECT_FALSE(row->ValueChanged());
}

TEST_F(RowsTest, SubmitFlipsOnlyTheImageTogglesAndAClickFlipsEveryToggle) {
    // Holds a row, the setting it writes and whether a submit flips it, so that one loop can test
    // all the kinds.
    struct Kind {
        const char* name;
        SEToggleRow* row;
        bool* setting;
        bool submits;
    };
    settings_->ForceShowTouchController = settings_->SlowMotionToggle = settings_->SpeedRunTimer = false;
    settings_->ScreenShakeOn = false;
    std::vector<Kind> kinds = {
        {"Force touch", MakeRow<SEForceShowTouch>("Force touch", 600), &settings_->ForceShowTouchController,
         true},
        {"Slow motion", MakeRow<SESlowMotion>("Slow motion", 530), &settings_->SlowMotionToggle, true},
        {"Speed run", MakeRow<SESpeedRunTimer>("Speed run", 460), &settings_->SpeedRunTimer, true},
        {"Shake", MakeRow<SEScreenShakeToggle>("Shake", 390), &settings_->ScreenShakeOn, false},
    };
    for (Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.row->OnInit(false, panel_);
        EventSystem::Get().SetSelectedGameObject(kind.row->gameObject());
        driver_->Press("UI Submit");
        // The four settings began as false, so after one submit the value is true exactly for the
        // rows that react to it.
        EXPECT_EQ(*kind.setting, kind.submits);
        // Read after the submit, which has already flipped some of the settings; the click is
        // judged against this value and not against false.
        bool before = *kind.setting;
        driver_->Click(*kind.row->rectTransform());
        EXPECT_EQ(*kind.setting, !before);
    }
}

TEST_F(RowsTest, VibrationRowSetsTheHapticsLevelAndTheFlagFollowsIt) {
    Haptics haptics;
    GameSettings::RegisterHapticsOutput(&haptics);
    settings_->SetVibrationLevel(0);
    auto* row = MakeRow<SEVibrate>("Vibrate", 500);
    row->OnInit(false, nullptr);
    EXPECT_EQ(row->currentSelectdIndex, 0);
    row->OnRight();
    // The row has two levels, 0 and 0.9, and the on/off flag follows the level: true for 0.9,
    // false for 0.
    EXPECT_EQ(settings_->VibrationLevel, 0.9f);
    EXPECT_TRUE(settings_->VibrateOn);
    row->OnRight();
    EXPECT_EQ(settings_->VibrationLevel, 0.0f);
    EXPECT_FALSE(settings_->VibrateOn);
    // One 0 from the preparation, then one level for each step to the right.
    EXPECT_EQ(haptics.levels, (std::vector<float>{0, 0.9f, 0}));
    // The output is a local object, so it is unregistered before the test ends; otherwise the
    // settings would keep a pointer to an object that is gone.
    GameSettings::RegisterHapticsOutput(nullptr);
}

TEST_F(RowsTest, SelectingScrollsThePanelUnlessAPointerIsMovingOverTheRow) {
    auto* first = MakeRow<SEScreenShakeToggle>("First", 600);
    auto* middle = MakeRow<SEScreenShakeToggle>("Middle", 530);
    auto* last = MakeRow<SEScreenShakeToggle>("Last", 460);
    for (SettingEntry* row : {first, middle, last})
        row->OnInit(false, panel_);
    // Plain event data stands for a selection made without a pointer. The first row then asks for
    // the start, the last for the end, and a row between them for its own position and height.
    BaseEventData keys;
    first->OnSelect(keys);
    middle->OnSelect(keys);
    last->OnSelect(keys);
    float y = middle->rectTransform()->anchoredPosition.y;
    EXPECT_EQ(panel_->calls, (std::vector<std::string>{"start", fmt::format("to {} 50", y), "end"}));

    panel_->calls.clear();
    PointerEventData moving;
    // A pointer that moves must not scroll the list under itself. The second pointer event keeps
    // its delta at zero and scrolls like a selection by keys.
    moving.delta = {3, 0};
    middle->OnSelect(moving);
    EXPECT_TRUE(panel_->calls.empty());
    PointerEventData still;
    middle->OnSelect(still);
    EXPECT_EQ(panel_->calls.size(), 1u);

    // The mouse passing over a row selects it without scrolling.
    panel_->calls.clear();
    Vector2 corners[4];
    last->rectTransform()->GetWorldCorners(corners);
    // Two moves inside the same row, 15 units apart, so the mouse is over the row and still moving
    // in the second frame.
    SetMouse({corners[0].x + 5, corners[0].y + 5});
    StepFrames(1);
    SetMouse({corners[0].x + 20, corners[0].y + 10});
    StepFrames(1);
    EXPECT_EQ(driver_->SelectedName(), "Last");
    EXPECT_TRUE(panel_->calls.empty());
}

TEST_F(RowsTest, AnArrowStepsItsRowOnlyWhenTheRowWasLeftInTheSameFrame) {
    settings_->ScreenShakeOn = false;
    auto* row = MakeRow<SEScreenShakeToggle>("Shake", 400, true);
    row->OnInit(false, panel_);
    auto* right = row->transform()->Find("Arrow R")->gameObject()->GetComponent<SettingEntryArrow>();
    ASSERT_EQ(right->mainEntry.Get(), row);
    EventSystem::Get().SetSelectedGameObject(row->gameObject());
    StepFrames(1);

    // The key goes down in the next frame and up in the one after, so the selection moves from the
    // row to its arrow once and the value steps once.
    driver_->script().Key(Time::frameCount() + 1, "Right", true);
    driver_->script().Key(Time::frameCount() + 2, "Right", false);
    StepFrames(1);
    // Stepped once, the arrow flashing, the selection on the arrow for this frame only.
    EXPECT_EQ(row->currentSelectdIndex, 1);
    EXPECT_TRUE(settings_->ScreenShakeOn);
    EXPECT_EQ(right->mainImage->sprite, right->selectedSprite);
    EXPECT_EQ(driver_->SelectedName(), "Arrow R");
    StepFrames(1);
    EXPECT_EQ(driver_->SelectedName(), "Shake");
    EXPECT_EQ(right->mainImage->sprite, right->selectedSprite);
    // The flash outlasts the selection: the row already has the selection back while the arrow
    // keeps its selected sprite, which goes away once this time has passed.
    StepSeconds(0.1);
    StepFrames(1);
    EXPECT_EQ(right->mainImage->sprite, right->unselectedSprite);
    EXPECT_EQ(row->currentSelectdIndex, 1);

    // The row left a frame earlier: selecting the arrow now does nothing.
    GameObject* elsewhere = engine::testing::UiDriver::MakeImage("Elsewhere", canvas_, {900, 100}, {50, 50});
    elsewhere->AddComponent<Button>();
    EventSystem::Get().SetSelectedGameObject(elsewhere);
    StepFrames(1);
    EventSystem::Get().SetSelectedGameObject(right->gameObject());
    StepFrames(3);
    EXPECT_EQ(row->currentSelectdIndex, 1);
    // Without a step nothing hands the selection back to the row, so it is still on the arrow
    // after three frames.
    EXPECT_EQ(driver_->SelectedName(), "Arrow R");
}

TEST_F(RowsTest, ADisabledRowIsGreyAndCannotBeSelected) {
    auto* row = MakeRow<SEScreenShakeToggle>("Shake", 400);
    GameObject* lookObject = GameObject::Create("Look", row->transform());
    auto* look = lookObject->AddComponent<SwappaleSprite>();
    look->mainImage = lookObject->AddComponent<Image>();
    look->lightUnselectedSprite = std::make_shared<Sprite>();
    look->disabledSprite = std::make_shared<Sprite>();
    row->OnInit(false, panel_);
    row->DisableSwappaleGui(true);
    EXPECT_EQ(row->titleLabel->color, SettingEntry::kDisabledLabelColor);
    EXPECT_EQ(row->valueLabel->color, SettingEntry::kDisabledLabelColor);
    EXPECT_EQ(look->mainImage->sprite, look->disabledSprite);
    driver_->Click(*row->rectTransform());
    EXPECT_EQ(driver_->SelectedName(), "-");
    // Compared with the setting and not with a fixed number, so the check holds whatever value the
    // setting starts with.
    EXPECT_EQ(row->currentSelectdIndex, settings_->ScreenShakeOn ? 1 : 0);
    // Enabling again has to undo all of it: white labels, the unselected sprite, and a click that
    // selects the row once more.
    row->DisableSwappaleGui(false);
    EXPECT_EQ(row->titleLabel->color, Color::white());
    EXPECT_EQ(look->mainImage->sprite, look->lightUnselectedSprite);
    driver_->Click(*row->rectTransform());
    EXPECT_EQ(driver_->SelectedName(), "Shake");
}

TEST_F(RowsTest, LanguageRowWrapsFromTheLastToTheFirstAndSwitchesAtOnce) {
    if (!Localization::initialized())
        Localization::Initialize();
    settings_->SetLanguage("English");
    auto* probe = GameObject::Create("Probe")->AddComponent<MenuEventProbe>();
    auto* row = MakeRow<SELanguage>("Language", 400);
    row->OnInit(false, nullptr);
    // 12 is the last index, so one step to the right wraps to 0. The language, the label and the
    // event are checked with no frame between, so they have to change within that call.
    ASSERT_EQ(row->currentSelectdIndex, 12);
    EXPECT_EQ(Value(row), "English");
    row->OnRight();
    EXPECT_EQ(row->currentSelectdIndex, 0);
    EXPECT_EQ(Localization::CurrentLanguage(), GameSettings::LanguageList[0].key);
    EXPECT_EQ(Value(row), "简体中文");
    EXPECT_EQ(probe->heard, std::vector<std::string>{"language"});
}

TEST_F(RowsTest, ResolutionRowListsEachSizeOnceAndDropsBadModes) {
    // Five modes leave two values: 1920 x 1080 comes at two refresh rates and counts once, and the
    // modes with a width of 0 or -5 are dropped.
    Screen::SetVirtualResolutions(
        {{1920, 1080, 60}, {1920, 1080, 144}, {0, 720, 60}, {1280, 720, 60}, {-5, 3, 60}});
    auto* row = MakeRow<SEResolution>("Resolution", 400);
    row->OnInit(false, nullptr);
    EXPECT_EQ(row->resolutionsStrings, (std::vector<std::string>{"1920 x 1080", "1280 x 720"}));
    EXPECT_EQ(row->currentSelectdIndex, 1) << "the window's 1280 x 720";
    EXPECT_EQ(Value(row), "1280 x 720");
    // No usable mode is left, so the row falls back to the window's own size and still has one
    // value to show. The second OnInit also shows that the list is built anew and not added to.
    Screen::SetVirtualResolutions({{0, 0, 0}});
    row->OnInit(false, nullptr);
    EXPECT_EQ(row->resolutionsStrings, (std::vector<std::string>{"1280 x 720"}));
}

TEST_F(RowsTest, CodeRowsReadTheirKeyAndAnUnknownKeyShowsTheFirstValue) {
    // 2 is the last index of the three values and shows "High", so the step to the right below
    // wraps to 0 and writes that to the setting.
    settings_->PostProcessing = 2;
    auto* row = MakeRow<SettingEntryFromCode>("Post", 400);
    row->titleRawStr = "no such title term";
    row->valueArray = {"Off", "Low", "High"};
    row->key = "PostProcessing2";
    row->OnInit(false, nullptr);
    EXPECT_EQ(row->currentSelectdIndex, 2);
    EXPECT_EQ(row->titleLabel->text, "no such title term");
    EXPECT_EQ(Value(row), "High");
    row->OnRight();
    EXPECT_EQ(settings_->PostProcessing, 0);

    auto* unknown = MakeRow<SettingEntryFromCode>("Unknown", 300);
    unknown->valueArray = {"A", "B"};
    unknown->key = "Volume";
    // Announced before OnInit, which looks up the key and logs the error. The row then stays
    // usable at index 0 and shows "A".
    ExpectError("GetIntByKey: key not found: Volume");
    unknown->OnInit(false, nullptr);
    EXPECT_EQ(unknown->currentSelectdIndex, 0);
    EXPECT_EQ(Value(unknown), "A");
}

TEST_F(RowsTest, AButtonRowInvokesOnSubmitAndClickAndReleasesItsPressedLookInUnscaledTime) {
    auto* button = MakeRow<SEButton>("Button", 400);
    GameObject* lookObject = GameObject::Create("Look", button->transform());
    auto* look = lookObject->AddComponent<SwappaleTransformOffset>();
    look->mainTransform = lookObject->transform();
    look->selectedOffset = {0, -3, 0};
    button->OnInit(false, nullptr);
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    EventSystem::Get().SetSelectedGameObject(button->gameObject());
    // Stops scaled time. A release measured in it would never come, and the look would keep its
    // pressed offset.
    Time::SetTimeScale(0);
    driver_->Press("UI Submit");
    EXPECT_EQ(clicks, 1);
    // The offset is still applied after the press has finished, so it is held for a time and does
    // not end with the key.
    EXPECT_EQ(lookObject->transform()->localPosition().y, -3);
    // 0.2 s of unscaled time, although the game is paused.
    StepSeconds(0.2);
    StepFrames(1);
    EXPECT_EQ(lookObject->transform()->localPosition().y, 0);
    Time::SetTimeScale(1);
    driver_->Click(*button->rectTransform());
    EXPECT_EQ(clicks, 2);
}

class SaveSlotRowTest : public RowsTest {
protected:
    // Saves a record for one slot; the percentage is a fraction, so 0.25 stands for 25% and 1 for
    // 100%.
    void Progress(int slot, float percentage) {
        auto file = GameProgress::GetSaveFile(slot);
        GameProgressData record;
        record.progressPercentage = percentage;
        record.Save(*file);
    }
};

TEST_F(SaveSlotRowTest, LabelsShowEachSlotsProgressWithOneDecimalAndSurviveADamagedSlot) {
    // 0.4567 is 45.67%, which one decimal shows as 45.7%.
    Progress(1, 0.4567f);
    Progress(2, 0);
    Progress(3, 1);
    // Slot 4 holds no record; slot 5 cannot be read.
    const std::string damaged = GameProgress::GetDataPath(5);
    // The bytes are written directly to the slot's path. Dropping the cached copy afterwards makes
    // the next load read them from disk.
    std::filesystem::create_directories((dataDir() / damaged).parent_path());
    std::ofstream(dataDir() / damaged, std::ios::binary) << "damaged bytes";
    VeskSave::RemoveCache(damaged);
    Progress(6, 0.25f);
    // Slots count from 1 and values from 0, so slot 6 is expected at index 5.
    settings_->SaveSlotIndex = 6;

    auto* row = MakeRow<SESaveSlot>("Slot", 400);
    row->titleLabel->text = "Slot";
    // Six options make six slots; the texts shown are put together from the title, the slot number
    // and the saved progress.
    row->saveSlotShowOptions.assign(6, "");
    row->OnInit(false, nullptr);
    EXPECT_EQ(row->showOptions,
              (std::vector<std::string>{"Slot 1 (45.7%)", "Slot 2 (0.0%)", "Slot 3 (100.0%)", "Slot 4",
                                        "Slot 5", "Slot 6 (25.0%)"}));
    EXPECT_EQ(row->currentSelectdIndex, 5);
    EXPECT_EQ(Value(row), "Slot 6 (25.0%)");
    EXPECT_TRUE(HasLog("slot 5", LogLevel::Warning));
    // The bytes must be the same after the failed read: the row warns about the slot and leaves
    // its file as it was, so the player's data is not overwritten.
    std::ifstream in(dataDir() / damaged, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "damaged bytes");
}

} // namespace
