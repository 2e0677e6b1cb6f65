/*
 * Runs a cart as a chain of asynchronous flows, one per level. The start handlers fill
 * levelNameList and levelIndex, PlayByIndex brings the index into range, and LevelFlow loads and
 * starts that level behind the curtain. A later event moves the index and starts the next flow, or
 * ends the cart through OnExitPlayLevel. Both flows hold a FlowScope, which restores the mode and
 * lifts the curtain if they stop before FinishFlow. The global game mode decides whether the step,
 * exit and key handlers react.
 */
#include "Vesk.LD.Runtime/library/CartPlayer.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/library/LdFlowScope.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/services/LogConsole.h"
#include "game/services/LdInputManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

void CartPlayer::OnCartPlay(std::string folderPath, int startLevelIdx) {
    LdDataManager::ReadFolder(folderPath);
    // Copied after ReadFolder, which has to run first for the manager's list to be that of this
    // folder.
    levelNameList = LdDataManager::levelNameList;
    levelIndex = startLevelIdx;
    StartCart();
}

void CartPlayer::OnCartPlayWithFilter(std::vector<std::string> levelNames, int startLevelIdx) {
    levelNameList = std::move(levelNames);
    levelIndex = startLevelIdx;
    StartCart();
}

void CartPlayer::StartCart() {
    if (levelNameList.empty()) {
        // Nothing to clamp to: no mode change and no curtain.
        TextNotification::Show(EMPTY_CART_NOTICE);
        return;
    }
    PlayByIndex();
}

void CartPlayer::PlayByIndex() {
    const int count = static_cast<int>(levelNameList.size());
    // Needs a list with at least one level, which both callers check, as clamp is undefined when
    // its upper bound is below its lower one. With 5 levels, -1 becomes 0 and 9 becomes 4.
    levelIndex = std::clamp(levelIndex, 0, count - 1);
    const std::string& name = levelNameList[static_cast<std::size_t>(levelIndex)];
    engine::PlayTrace::Write("cart", fmt::format("play {} {} {}",
                                                 engine::PlayTrace::Quote(LdDataManager::FullToShortPath(
                                                     LdDataManager::ReadingFolderPath)),
                                                 levelIndex, engine::PlayTrace::Quote(name)));
    // The flow takes the name by value, because it goes on after this call returns and the list
    // may be replaced meanwhile.
    GameUtil::Run(LevelFlow(name));
}

void CartPlayer::PlayLevelByIndex(int newIndex) {
    if (GameLauncher::GameMode != GameMode::CartPlay)
        return;
    // Stored before the range test. In a cart of 3 levels, next from index 2 gives 3 and ends the
    // cart; previous from index 0 gives -1, which PlayByIndex clamps so that the first level
    // starts over.
    levelIndex = newIndex;
    // A cart with no levels left ends as after its last one.
    if (!levelNameList.empty() && newIndex < static_cast<int>(levelNameList.size()))
        PlayByIndex();
    else
        engine::Dispatch(this, LDEvent::ExitPlayLevel);
}

engine::Task<void> CartPlayer::LevelFlow(std::string levelName) {
    LdToolControl* tool = ldTool.Get();
    // A level gone since the list was made is passed over where the player stands.
    if (!tool || !LdDataManager::IsLevelDataExist(levelName))
        co_return;
    // These checks come before the guard is created, so returning here touches neither mode,
    // loading flag nor curtain.
    std::shared_ptr<LevelData> level = LdDataManager::GetLevelData(levelName);
    if (!level)
        co_return;
    // Must be made before EnterFlow, since it records the mode to go back to. When one level
    // follows another that mode is already CartPlay, so a failed load leaves the cart running.
    FlowScope scope{GameLauncher::GameMode};
    try {
        engine::Task<void> enter = EnterFlow(GameMode::CartPlay);
        co_await enter;
        if (LdUiManager* ui = uiManager.Get())
            ui->SetLastPanel(false);
        if (LayerGridManager* layers = tool->layerManager.Get())
            layers->ClearLayers();
        if (TileThemeControl* theme = tool->tileThemeControl.Get())
            theme->Clear();
        // The wait is tied to this object's life: destroying the player cancels it, and the flow
        // leaves by the cancellation branch below.
        co_await engine::Delay(100, destroyToken());
        // Loaded as a cell's play loads it: the tiles drawn and the view on the level, not only the
        // units in the grid.
        engine::Task<void> load = tool->LoadLevelAsync(std::move(level), std::nullopt);
        co_await load;
        co_await engine::Delay(100, destroyToken());
        engine::Task<void> play = tool->PlayLevel(0);
        co_await play;
        // From here the guard stands down, so an error while the curtain goes no longer resets the
        // mode.
        engine::Task<void> finish = FinishFlow(scope);
        co_await finish;
    } catch (const engine::OperationCanceled&) {
        // Cancellation is passed on instead of being logged as a failed level; the guard still
        // cleans up as the exception leaves.
        throw;
    } catch (const std::exception& error) {
        // The error ends here and the player stays on the same index. If FinishFlow was not
        // reached, the guard lifts the curtain when the coroutine ends.
        engine::Log::Error("CartPlayer: the level \"{}\" could not be played: {}", levelName, error.what());
    }
}

// Acts only in the cart mode, so the same event sent from a plain play-test passes by without
// effect.
engine::Task<void> CartPlayer::OnExitPlayLevel() {
    LdToolControl* tool = ldTool.Get();
    if (GameLauncher::GameMode != GameMode::CartPlay || !tool)
        co_return;
    FlowScope scope{GameLauncher::GameMode};
    // Whatever fails on the way, the player lands on the browse screen, not back in the cart; until
    // then the screen takes no input, as in every other flow.
    scope.before = GameMode::LdBrowse;
    // Also stops Update from sending a second exit while this one is under way.
    GameLauncher::InLoadingState = true;
    try {
        engine::Task<void> show = LdCurtain::Show();
        co_await show;
        // Play mode ends before the level editor is left, and both happen once the curtain is up,
        // so the player does not see the level being taken down.
        tool->ExitPlayModeProcess();
        engine::Task<void> exit = tool->ExitLevelEditor();
        co_await exit;
        if (LdUiManager* ui = uiManager.Get())
            ui->SetLastPanel(true);
        // Changed only after the level has been left, so the calls above still run in the cart
        // mode.
        GameLauncher::GameMode = GameMode::LdBrowse;
        engine::PlayTrace::Write("cart", "end");
        engine::Task<void> finish = FinishFlow(scope);
        co_await finish;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("CartPlayer: leaving the cart failed: {}", error.what());
    }
}

void CartPlayer::Update() {
    // The play-test's own keys leave a running cart, as they leave a play-test.
    if (GameLauncher::GameMode != GameMode::CartPlay || GameLauncher::InLoadingState)
        return;
    const LdToolControl* tool = ldTool.Get();
    const LdInputManager* keys = tool ? tool->input.Get() : nullptr;
    // With the log console open the keys are ignored, so typing there does not end the cart.
    if (keys && (keys->UIStartButtonDown() || keys->EnterPlayButtonDown()) &&
        !engine::LogConsole::IsWindowShown())
        engine::Dispatch(this, LDEvent::ExitPlayLevel);
}

// The player sends ExitPlayLevel itself, from PlayLevelByIndex and Update, and receives it through
// this table, so running past the last level and pressing a key share one way out.
const engine::ListenerTable& CartPlayer::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&CartPlayer::OnCartPlay>("OnCartPlay", {LDEvent::CartPlay}, 0),
        engine::On<&CartPlayer::OnCartPlayWithFilter>("OnCartPlayWithFilter", {LDEvent::CartPlayWithFilter},
                                                      0),
        engine::On<&CartPlayer::PlayLevelByIndex>("PlayLevelByIndex", {LDEvent::PlayCartLevel}, 0),
        engine::On<&CartPlayer::OnPlayLastCartLevel>("OnPlayLastCartLevel", {LDEvent::PlayLastCartLevel}, 0),
        engine::On<&CartPlayer::OnPlayNextCartLevel>("OnPlayNextCartLevel", {LDEvent::PlayNextCartLevel}, 0),
        engine::On<&CartPlayer::OnExitPlayLevel>("OnExitPlayLevel", {LDEvent::ExitPlayLevel}, -1),
    };
    return table;
}
