/*
 * Checks the save slot panel of the title scene against real files: what the cells show, and what
 * copying, deleting, restoring and loading do to the files, the current progress and the dialogs.
 * Slot files are prepared first; Open then loads the scene and shows the panel, and the test acts
 * on it by direct calls or presses. Where a question or notice appears, panelAction names the
 * stage and OnYes on the one shared dialog answers it. Frames are stepped where the panel needs
 * time to follow. A disabled test at the end copies the prepared slots into the source tree as
 * fixtures.
 */
#include "src/game/services/ProgressFixture.h"

#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/MainMenuScene.h"
#include "game/ui/menus/SaveAnimation.h"
#include "game/ui/menus/SaveSlotFlow.h"
#include "game/ui/menus/SaveSlotPanel.h"
#include "game/ui/settings/ZuriConfirmDialog.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/events/EventBus.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveFile.h"
#include "engine/ui/EventSystem.h"
#include "support/UiDriver.h"

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace progresstest;

namespace {

// Reads a whole file in binary mode, so damaged files can be compared byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The title scene with slot 1 valid (2 h 5 min, W02 and W03 reached), slot 2 garbage and slot 3 missing.
class SaveSlotPanelTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        InstallWorlds({{"W01", World("W01", "", {Node("L01", true, "")})}});
        // The slot written below unlocks both Duvev skins but not the Toast skin, so the expected
        // "x2" and "x0" show that the cell counts unlocked skins and not installed ones.
        InstallSkins({{"Duvev Skin 0", true}, {"Duvev Skin 1", true}, {"Toast Skin 0", true}});
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        // The scene is only registered here. It is loaded in Open, which leaves each test free to
        // change the slot files first.
        RegisterScene(GameLauncher::MAIN_MENU, &MainMenuScene::Build);
        WriteSlot(1, 125 * 60);
        WriteGarbage(2);
    }
    // Writes a readable slot with the same path and password settings that the game code provides.
    // The record is first saved into the file object, and Sync comes last to bring the finished
    // contents to disk.
    void WriteSlot(int slot, float seconds) {
        auto file = save::SaveFile::New(
            save::SaveSettings::Encrypted(GameProgress::GetDataPath(slot), VeskSaveSettings::Password()));
        GameProgressData record = GameProgressData::New();
        record.totalPlayTime = seconds;
        record.SetUnlock("Duvev Skin 0");
        record.SetUnlock("Duvev Skin 1");
        record.SetFeatureOn("W02");
        record.SetFeatureOn("W03");
        record.SetPassIntro();
        record.Save(file);
        file.Sync();
    }
    void WriteGarbage(int slot) {
        std::filesystem::path path = Path(slot);
        // An output stream creates no folders, so without this the write below would fail silently
        // when the save folder does not exist yet.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file when the method returns.
        std::ofstream(path, std::ios::binary) << "garbage, not a slot";
    }
    std::filesystem::path Path(int slot) const { return dataDir() / GameProgress::GetDataPath(slot); }
    // Returns the panel once it has had frames to fill its cells. Slot files should be in place
    // before the call, and menu_ is kept for tests that look at the title after the panel closes.
    SaveSlotPanel* Open() {
        LoadSceneNow(GameLauncher::MAIN_MENU);
        StepFrames(2);
        menu_ = GameObject::FindObjectOfType<MainMenu>();
        menu_->ShowSaveSlotPanel();
        StepFrames(8);
        return menu_->saveSlotPanel.Get();
    }
    std::vector<SaveSlotPanelCell::Face> Faces(SaveSlotPanel* panel) const {
        return {panel->cells[0]->face(), panel->cells[1]->face(), panel->cells[2]->face()};
    }
    // Takes a cell index from 0, while slots count from 1: index 1 is slot 2. The selection moves
    // through the event system, and the stepped frame lets the panel's selectedIndex follow.
    void Select(SaveSlotPanel* panel, int index) {
        ui::EventSystem::Get().SetSelectedGameObject(panel->cells[index]->gameObject());
        StepFrames(1);
    }
    // The one question or notice's title text.
    std::string DialogTitle(SaveSlotPanel* panel) const { return panel->confirmDialog->titleText->text; }

    MainMenu* menu_ = nullptr;
    std::unique_ptr<engine::testing::UiDriver> driver_;
};

using Face = SaveSlotPanelCell::Face;

TEST_F(SaveSlotPanelTest, CellsShowDataBrokenAndBlankWithTheCurrentSlotSelected) {
    SaveSlotPanel* panel = Open();
    EXPECT_EQ(Faces(panel), (std::vector<Face>{Face::Data, Face::Broken, Face::Blank}));
    SaveSlotPanelCell* cell = panel->cells[0].Get();
    EXPECT_EQ(cell->totalTimeLabel->text, "2h 5m");
    EXPECT_EQ(cell->kittySkinCountLabel->text, "x2");
    EXPECT_EQ(cell->toastSkinCountLabel->text, "x0");
    std::vector<bool> markers;
    for (const auto& marker : cell->unlockStateGOs)
        markers.push_back(marker->activeSelf());
    // W02 and W03 are on in the slot, which lights the first two of the five markers.
    EXPECT_EQ(markers, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FLOAT_EQ(panel->cells[2]->bgImage->color.a, 0);
    EXPECT_EQ(panel->selectedIndex, 0);
    EXPECT_EQ(driver_->SelectedName(), "Slot 1");
    // The broken file is left as it was.
    EXPECT_EQ(Bytes(Path(2)), "garbage, not a slot");
}

TEST_F(SaveSlotPanelTest, PlayTimeReadsWholeHoursAndTheMinutesPart) {
    // Seconds are cut off, not rounded: 3600 + 5 * 60 + 59 = 3959 s still reads "1h 5m". Hours do
    // not roll over into days, so 30 * 3600 s reads "30h 0m".
    const std::pair<double, const char*> table[] = {{0, "0h 0m"},
                                                    {59, "0h 0m"},
                                                    {125 * 60, "2h 5m"},
                                                    {30 * 3600, "30h 0m"},
                                                    {3600 + 5 * 60 + 59, "1h 5m"}};
    for (const auto& [seconds, text] : table)
        EXPECT_EQ(SaveSlotFlow::FormatPlayTime(std::chrono::duration<double>(seconds)), text) << seconds;
}

TEST_F(SaveSlotPanelTest, CopyGoesToTheLowestFreeSlotAndABrokenSlotCopiesByteForByte) {
    // With slot 1 gone, only the garbage in slot 2 remains. Slots 1 and 3 are both free, so the
    // copy has to choose between them.
    save::DeleteFile(GameProgress::GetDataPath(1));
    SaveSlotPanel* panel = Open();
    Select(panel, 1);
    EXPECT_EQ(panel->selectedIndex, 1);
    panel->TryDuplicateSaveSlot();
    StepFrames(6);
    // The garbage cannot be decoded, so equal bytes mean that the file itself was copied, without
    // passing through a record.
    EXPECT_EQ(Bytes(Path(1)), "garbage, not a slot");
    EXPECT_FALSE(std::filesystem::exists(Path(3)));
    EXPECT_EQ(Faces(panel), (std::vector<Face>{Face::Broken, Face::Broken, Face::Blank}));
    // The selection stays on the source of the copy and does not jump to the new slot.
    EXPECT_EQ(panel->selectedIndex, 1);
}

TEST_F(SaveSlotPanelTest, CopyWithThreeSlotsUsedShowsTheNoticeAndChangesNothing) {
    // This fills the last gap: the broken slot 2 counts as used, although it cannot be read.
    WriteSlot(3, 60);
    SaveSlotPanel* panel = Open();
    const std::string before = Bytes(Path(1));
    panel->TryDuplicateSaveSlot();
    StepFrames(2);
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::DuplicateSaveSlotFull);
    EXPECT_EQ(DialogTitle(panel), "No free slot to copy into.");
    // The notice has nothing to decide, but it is dismissed through the same OnYes as a question;
    // the panel then returns to plain slot selection.
    panel->confirmDialog->OnYes();
    StepFrames(6);
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::SelectSaveSlot);
    EXPECT_FALSE(panel->confirmDialog->gameObject()->activeSelf());
    EXPECT_EQ(Bytes(Path(1)), before);
}

TEST_F(SaveSlotPanelTest, DeletingTheCurrentSlotClearsTheProgressSoNothingWritesItBack) {
    SaveSlotPanel* panel = Open();
    // The record must be loaded before the delete, otherwise finding it null afterwards would
    // prove nothing.
    ASSERT_NE(GameProgress::ProgressData(), nullptr);
    panel->TryDeleteSaveSlot();
    StepFrames(2);
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::DeleteSaveSlotConfirm);
    panel->confirmDialog->OnYes();
    StepFrames(6);
    EXPECT_FALSE(std::filesystem::exists(Path(1)));
    EXPECT_EQ(Faces(panel), (std::vector<Face>{Face::Blank, Face::Broken, Face::Blank}));
    EXPECT_EQ(GameProgress::ProgressData(), nullptr);
    // The next save point writes nothing, and the title offers a new game once the panel closes.
    GameProgress::ShouldSave = true;
    // Both ways of saving are tried with ShouldSave set, since a record left in memory could bring
    // the deleted file back through either of them.
    GameProgress::CheckSave();
    GameProgress::Save();
    EXPECT_FALSE(std::filesystem::exists(Path(1)));
    panel->Close();
    EXPECT_TRUE(menu_->startNewGameMenu->activeSelf());
    EXPECT_FALSE(menu_->continueGameMenu->activeSelf());
    EXPECT_EQ(driver_->SelectedName(), "New Game");
    // A fresh record comes with the next load.
    GameProgress::instance()->LoadSave();
    ASSERT_NE(GameProgress::ProgressData(), nullptr);
    // Zero, and not the 7500 s of the deleted slot, shows that the record is a new one.
    EXPECT_FLOAT_EQ(GameProgress::ProgressData()->totalPlayTime, 0);
}

TEST_F(SaveSlotPanelTest, DeletingAnEmptySlotAsksNothing) {
    SaveSlotPanel* panel = Open();
    Select(panel, 2);
    // The expected error is announced before the call that reports it. Index 2 is slot 3, which
    // has no file.
    ExpectError("empty");
    panel->TryDeleteSaveSlot();
    StepFrames(2);
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::SelectSaveSlot);
    EXPECT_FALSE(panel->confirmDialog->gameObject()->activeSelf());
}

TEST_F(SaveSlotPanelTest, RestoreBringsBackTheCurrentSlotsBackupOrReportsFailure) {
    // With a backup: the current slot's file is damaged after the backup was made.
    GameProgress::GetSaveFile(1);
    save::CreateBackup(GameProgress::GetDataPath(1));
    // The cached file is dropped before the one on disk is damaged; otherwise the good contents
    // could still be served from memory and the damage would not be seen.
    VeskSave::RemoveCache(GameProgress::GetDataPath(1));
    WriteGarbage(1);
    SaveSlotPanel* panel = Open();
    // Slot 3 is selected while slot 1 is current, so the test also shows that the restore works on
    // the current slot and ignores the selection.
    Select(panel, 2);
    panel->ShowRestoreConfirmDialog();
    StepFrames(2);
    EXPECT_EQ(DialogTitle(panel), "This save file is damaged.\n\nRestore it from its backup?");
    panel->confirmDialog->OnYes();
    StepFrames(2);
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::RestoreSaveSlotSuccess);
    EXPECT_EQ(DialogTitle(panel), "The save was restored.");
    ASSERT_NE(GameProgress::ProgressData(), nullptr);
    // 125 * 60 s is the play time from SetUp, so the record in memory came from the backup and not
    // from a fresh start.
    EXPECT_FLOAT_EQ(GameProgress::ProgressData()->totalPlayTime, 125 * 60);
    panel->confirmDialog->OnYes();
    StepFrames(6);
    EXPECT_EQ(panel->cells[0]->face(), Face::Data);
}

TEST_F(SaveSlotPanelTest, RestoreWithoutABackupShowsTheFailureNotice) {
    WriteGarbage(1);
    ExpectError("cannot be read");
    SaveSlotPanel* panel = Open();
    panel->ShowRestoreConfirmDialog();
    StepFrames(2);
    panel->confirmDialog->OnYes();
    StepFrames(2);
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::RestoreSaveSlotFailed);
    EXPECT_EQ(DialogTitle(panel), "The save could not be restored.");
    // A failed restore leaves the damaged file exactly as it was.
    EXPECT_EQ(Bytes(Path(1)), "garbage, not a slot");
}

TEST_F(SaveSlotPanelTest, LoadingAnEmptySlotMakesItCurrentAndWritesItsFile) {
    SaveSlotPanel* panel = Open();
    Select(panel, 2);
    // No frame is stepped after this call: the slot change, the new file and the closing of the
    // panel are all done when it returns.
    panel->TrySelectSaveSlot();
    EXPECT_EQ(GameSettings::instance()->SaveSlotIndex, 3);
    EXPECT_TRUE(std::filesystem::exists(Path(3)));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(SaveSlotPanelTest, LoadingABrokenSlotAsksToRestore) {
    SaveSlotPanel* panel = Open();
    Select(panel, 1);
    ExpectError("Save slot load failed");
    panel->TrySelectSaveSlot();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // The failed load leads straight to the restore question, and the panel stays open to ask it.
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::RestoreSaveSlotConfirm);
}

TEST_F(SaveSlotPanelTest, CancelGoesFromAnActionButtonToTheCellThenClosesThePanel) {
    SaveSlotPanel* panel = Open();
    // The first submit on a cell does not load it but moves the selection to its action buttons;
    // cancel then goes back one level at a time.
    driver_->Press("UI Submit");
    EXPECT_EQ(driver_->SelectedName(), "Select");
    driver_->Press("UI Cancel");
    EXPECT_EQ(driver_->SelectedName(), "Slot 1");
    driver_->Press("UI Cancel");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(driver_->SelectedName(), "Continue");
}

TEST_F(SaveSlotPanelTest, TheSaveIconStaysUpUntilOneAndAHalfSecondsAfterTheLastSave) {
    Open();
    SaveAnimation* icon = SaveAnimation::instance.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->canvasGO->activeSelf());
    engine::Dispatch(nullptr, GameEvent::ShowSaveAnimation);
    EXPECT_TRUE(icon->canvasGO->activeSelf());
    StepSeconds(1.0);
    // This second save comes at 1.0 s and starts the 1.5 s anew. At 2.4 s the icon is 1.4 s past
    // it and still up; at 2.6 s it is 1.6 s past it and gone.
    engine::Dispatch(nullptr, GameEvent::ShowSaveAnimation);
    StepSeconds(1.4);
    EXPECT_TRUE(icon->canvasGO->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(icon->canvasGO->activeSelf());
    // A second title scene keeps the one icon.
    SceneManager::UnloadSceneAsync(GameLauncher::MAIN_MENU);
    StepFrames(3);
    LoadSceneNow(GameLauncher::MAIN_MENU);
    StepFrames(2);
    EXPECT_EQ(SaveAnimation::instance.Get(), icon);
    // The count is needed beside the pointer check, which alone would not reveal an extra icon
    // that never became the instance.
    EXPECT_EQ(GameObject::FindObjectsOfType<SaveAnimation>(true).size(), 1u);
}

} // namespace

namespace {

// Writes the committed slot of the save-slot scenarios (2 h 5 min, W02 and W03, "Pass Intro"); run by
// hand when the slot format changes.
TEST_F(SaveSlotPanelTest, DISABLED_WriteScenarioSlot) {
    // SetUp has already written slots 1 and 2 to the data directory, so this only copies them. The
    // DISABLED_ prefix keeps GoogleTest from running it unless disabled tests are asked for.
    const std::filesystem::path target =
        std::filesystem::path(ZURI_SOURCE_DIR) / "tests/fixtures/scenarios/menus/GameProgress-pass-intro.es3";
    std::filesystem::create_directories(target.parent_path());
    // Without overwrite_existing, copy_file throws when the target is already there, which is the
    // normal case when a fixture is renewed.
    std::filesystem::copy_file(Path(1), target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::path garbage = target.parent_path() / "GameProgress-garbage.es3";
    std::filesystem::copy_file(Path(2), garbage, std::filesystem::copy_options::overwrite_existing);
}

} // namespace
