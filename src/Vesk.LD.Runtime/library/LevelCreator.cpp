/*
 * Runs the library's browse screen: it reads the folder at start, moves between browsing, editing,
 * playing and the map, and carries out the commands on levels and folders. Start prepares the data
 * and StartUp announces it a frame later; after that the handlers bound in Listeners do the work.
 * The screen changes are coroutines that hold a FlowScope and mark it done only on success, and
 * most refuse to begin while InLoadingState is set. The level commands act on selectedLevelName,
 * change the disk first and then refresh LdDataManager's lists.
 */
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/LdCollation.h"
#include "Vesk.LD.Runtime/library/LdFlowScope.h"
#include "Vesk.LD.Runtime/library/LdFolderAnalyzer.h"
#include "Vesk.LD.Runtime/library/LdLevelFolderCreator.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/model/ISaveFileProvider.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "Vesk.LD.Runtime/model/LevelNaming.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/text/ShownName.h"
#include "game/services/LdInputManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <utility>
#include <vector>

std::optional<LevelCreator::EditOnStart> LevelCreator::editOnStart;

namespace {

// The registration is the initialiser's side effect and the bool only gives it a place to run. It
// empties editOnStart on a static reset, so a target left from one run is not opened in the next.
const bool kReset = engine::StaticReset::Register([] { LevelCreator::editOnStart.reset(); });

// A save interrupted by a crash leaves its temporary beside the file it was writing; the old file is
// whole, so the temporary is only clutter, and it goes when the library is read again.
void RemoveStaleWrites(const std::string& folder) {
    // Only a folder inside the library that is not a shipped one is cleaned; nothing is removed
    // anywhere else.
    if (folder.empty() || LdDataManager::FullToShortPath(folder).empty() ||
        LdDataManager::IsShortPathInResFolder(LdDataManager::FullToShortPath(folder)))
        return;
    const std::filesystem::path root(folder);
    engine::save::RemoveStaleTemporaries(root /
                                         (std::string(LdDataManager::FOLDER_HEAD) + LdDataManager::ZFD));
    std::error_code code;
    for (std::filesystem::directory_iterator it(root, code), end; !code && it != end; it.increment(code)) {
        // Each entry has its own error code, so one that cannot be examined is skipped without
        // ending the walk. Links are skipped too, which keeps the removal inside this folder.
        std::error_code kind;
        if (!it->is_directory(kind) || it->is_symlink(kind))
            continue;
        engine::save::RemoveStaleTemporaries(it->path() / "main.zlv");
        engine::save::RemoveStaleTemporaries(it->path() / "thumbnail.png");
    }
}

} // namespace

// Works out which level a start argument means and proves that it can be read, without opening it.
// Every refusal gives nothing and puts the reason in error.
std::optional<LevelCreator::EditOnStart> LevelCreator::ResolveEditTarget(const std::string& argument,
                                                                         std::string& error) {
    EditOnStart target;
    // The last slash divides the text: "Packs/Caves/Level 3" is level "Level 3" in folder
    // "Packs/Caves". Without a slash the folder stays empty and the last selected one is used.
    const size_t slash = argument.rfind('/');
    if (slash != std::string::npos) {
        target.folder = argument.substr(0, slash);
        target.level = argument.substr(slash + 1);
    } else {
        target.level = argument;
    }
    std::string why;
    // Both names are checked before any path is built from them, as a part like ".." would lead
    // out of the library.
    if (!LdDataHelper::IsSafeName(target.level, &why)) {
        error = fmt::format("the level name \"{}\" is refused: {}", engine::ShownName(target.level), why);
        return std::nullopt;
    }
    std::string folderPath;
    if (slash != std::string::npos) {
        if (!LdDataHelper::IsSafeShortPath(target.folder, &why)) {
            error = fmt::format("the folder \"{}\" is refused: {}", engine::ShownName(target.folder), why);
            return std::nullopt;
        }
        if (LdDataManager::IsShortPathInResFolder(target.folder)) {
            error = fmt::format("the folder \"{}\" holds the shipped levels, which are not edited",
                                engine::ShownName(target.folder));
            return std::nullopt;
        }
        folderPath = LdDataManager::ShortToFullPath(target.folder);
    } else {
        // The selection has to be loaded first, because ReadingFolderPath is read right after it.
        LdDataManager::LoadFolderSelection();
        folderPath = LdDataManager::ReadingFolderPath;
    }
    std::error_code code;
    const std::string shownFolder =
        engine::ShownName(target.folder.empty() ? LdDataManager::FullToShortPath(folderPath) : target.folder);
    if (!std::filesystem::is_directory(folderPath, code)) {
        error = fmt::format("there is no level folder \"{}\"", shownFolder);
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(folderPath) / target.level / "main.zlv";
    const std::string shownFile = fmt::format("{}/{}/main.zlv", shownFolder, engine::ShownName(target.level));
    try {
        // No bytes means there is no such file; a file that is there but cannot be read, or is
        // over the size limit, arrives as the exception caught below.
        std::optional<std::string> bytes =
            engine::save::ReadFileLimited(file, engine::save::SaveFile::kMaxFileSize, shownFile);
        if (!bytes) {
            error = fmt::format("there is no level \"{}\" in \"{}\"", engine::ShownName(target.level),
                                shownFolder);
            return std::nullopt;
        }
        std::string reason;
        // The parsed level is thrown away, as only the verdict counts here; OnLoadLevel reads the
        // file again when the level is really opened.
        if (!LevelData::ReadFile(*bytes, shownFile, reason)) {
            error = reason;
            return std::nullopt;
        }
    } catch (const engine::save::SaveReadError& refused) {
        error = refused.what();
        return std::nullopt;
    }
    return target;
}

void LevelCreator::Start() {
    (void)kReset;
    GameLauncher::GameMode = GameMode::LdBrowse;
    engine::Time::SetTargetFrameRate(60);
    LdDataManager::ReadInitData();
    // A target with a folder replaces the folder that ReadInitData opened. This comes before the
    // clean-up, which works on whatever ReadingFolderPath holds by then.
    if (editOnStart && !editOnStart->folder.empty())
        LdDataManager::ReadFolder(LdDataManager::ShortToFullPath(editOnStart->folder));
    RemoveStaleWrites(LdDataManager::ReadingFolderPath);
    GameLauncher::GameMode = GameMode::LdBrowse;
    // The callback holds a Ref and not a bare pointer, so running after this object is gone does
    // nothing.
    lastWriter_ = ISaveFileProvider::AddLastWriter([self = engine::Ref<LevelCreator>(this)] {
        if (LevelCreator* creator = self.Get())
            creator->SavePreferences();
    });
    StartUp().Forget();
}

engine::Task<void> LevelCreator::StartUp() {
    // The frame's wait lets the listeners in the scene get ready before the data is announced; the
    // token ties the wait to this object's life.
    co_await engine::DelayFrame(1, destroyToken());
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
    if (editOnStart) {
        // The name is copied out because reset destroys the string. Resetting before the dispatch
        // makes the request good for one start only.
        const std::string level = editOnStart->level;
        editOnStart.reset();
        engine::Dispatch(this, LDEvent::LoadLevel, level);
    }
}

// The callback goes first, and Dispose comes last because SavePreferences still needs
// LdDataManager's data.
void LevelCreator::OnDestroy() {
    ISaveFileProvider::RemoveLastWriter(lastWriter_);
    SavePreferences();
    LdDataManager::Dispose();
}

void LevelCreator::SavePreferences() {
    // Both the last writer and OnDestroy come through here; the first of them writes and the flag
    // turns the other away.
    if (std::exchange(saved_, true))
        return;
    LdDataManager::SavePreferences();
}

engine::Task<void> LevelCreator::OnCreateLevel() {
    LdToolControl* tool = ldTool.Get();
    if (!tool || GameLauncher::InLoadingState)
        co_return;
    // A null level tells OpenFlow to create one instead of loading.
    engine::Task<void> open = OpenFlow(nullptr, "the new level");
    co_await open;
}

// The name is taken by value: a coroutine keeps its parameters in its own frame, while a reference
// could outlive the caller's string once the flow is suspended.
engine::Task<void> LevelCreator::OnLoadLevel(std::string levelName) {
    LdToolControl* tool = ldTool.Get();
    if (!tool || GameLauncher::InLoadingState || !LdDataManager::IsLevelDataExist(levelName))
        co_return;
    // A damaged level is refused (with its one error) before anything changes.
    std::shared_ptr<LevelData> level = LdDataManager::GetLevelData(levelName);
    if (!level)
        co_return;
    engine::Task<void> open = OpenFlow(std::move(level), "the level \"" + levelName + "\"");
    co_await open;
}

// The shared way into the editor for a new and for an existing level. The tool is loaded behind
// the curtain and shown only when the curtain is gone, so the user never sees a half-built level.
engine::Task<void> LevelCreator::OpenFlow(std::shared_ptr<LevelData> level, std::string what) {
    FlowScope scope{GameLauncher::GameMode};
    bool failed = false;
    try {
        engine::Task<void> enter = EnterFlow(GameMode::LdEditLevel);
        co_await enter;
        if (level) {
            engine::Task<void> load = ldTool->LoadLevelAsync(level, std::nullopt);
            co_await load;
        } else {
            engine::Task<void> create = ldTool->CreateLevelAsync();
            co_await create;
        }
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
        engine::Dispatch(this, LDEvent::SetLdToolVisible, true);
        // Until this line the other handlers refuse to start, so no second flow can begin while
        // the curtain is still moving.
        GameLauncher::InLoadingState = false;
        scope.done = true;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelCreator: {} could not be opened: {}", what, error.what());
        // The undo has to wait, and co_await is not allowed inside a catch block, so the handler
        // only leaves a mark for the code after it.
        failed = true;
    }
    if (!failed)
        co_return;
    // The half-open session goes, behind the curtain still, and the browse screen stands as before.
    engine::Task<void> undo = ldTool->ExitLevelEditor();
    co_await undo;
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
}

// Leaves the editor for the browse screen, or for the map if the level was opened from there. The
// save comes before anything is torn down, so a failed one can still turn back.
engine::Task<void> LevelCreator::OnExitEditLevel(bool shouldSave) {
    LdToolControl* tool = ldTool.Get();
    if (!tool || GameLauncher::InLoadingState)
        co_return;
    FlowScope scope{GameLauncher::GameMode};
    try {
        engine::Task<void> enter = EnterFlow(GameMode::LdBrowse);
        co_await enter;
        if (shouldSave) {
            engine::Task<void> save = ldTool->OnSaveLevel();
            co_await save;
            if (!ldTool->lastSaveSucceeded()) {
                // The edits are not on disk: stay in the editor, so that the prompt comes again.
                GameLauncher::GameMode = GameMode::LdEditLevel;
                GameLauncher::InLoadingState = false;
                scope.done = true;
                if (LdToolUpdateLoop* loop = ldTool->updateLoop.Get())
                    loop->Resume();
                engine::Task<void> back = LdCurtain::Hide();
                co_await back;
                engine::Dispatch(this, LDEvent::SetLdToolVisible, true);
                co_return;
            }
        }
        LdDataManager::RefreshData();
        engine::Dispatch(this, LDEvent::DiskDataLoaded);
        MdToolControl* map = mdTool.Get();
        if (map && map->InHoldingState)
            if (const std::shared_ptr<LevelData> held = ldTool->LoadedLevelData) {
                map->UpdateLevelUnit(held->name, held->uid);
                if (ldTool->IsLevelDirty)
                    map->MarkLevelDirty(held->name, held->uid);
            }
        engine::Task<void> exit = ldTool->ExitLevelEditor();
        co_await exit;
        if (map && map->InHoldingState) {
            map->PostExitLevel();
            // Back on the map, whose keys are not the browse screen's.
            GameLauncher::GameMode = GameMode::MdEdit;
        }
        GameLauncher::InLoadingState = false;
        scope.done = true;
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        // The curtain and the mode are not handled here; ReturnToMap only changes where the scope
        // goes back to.
        engine::Log::Error("LevelCreator: leaving the level failed: {}", error.what());
        ReturnToMap(scope);
    }
}

// ---- The map designer's flows

void LevelCreator::ReturnToMap(FlowScope& scope) {
    MdToolControl* map = mdTool.Get();
    if (!map || !map->IsOpen())
        return;
    if (map->InHoldingState)
        map->PostExitLevel();
    // The flow began in another mode, but with the map open that is the screen to go back to.
    scope.before = GameMode::MdEdit;
}

void LevelCreator::OpenMapView() {
    // The command does not wait for the flow; Forget lets it run on by itself, and OnOpenMapView
    // reports its own failures.
    OnOpenMapView(LdDataManager::ReadingFolderPath).Forget();
}

engine::Task<void> LevelCreator::OnOpenMapView(std::string folderName) {
    MdToolControl* map = mdTool.Get();
    if (!map || GameLauncher::InLoadingState || folderName.empty())
        co_return;
    FlowScope scope{GameLauncher::GameMode};
    try {
        engine::Task<void> enter = EnterFlow(GameMode::MdEdit);
        co_await enter;
        // The map's object is switched on before OpenMapAsync runs on it, and the failure path
        // below switches it off again so that no empty map stays over the browse screen.
        map->gameObject()->SetActive(true);
        engine::Task<void> open = map->OpenMapAsync(folderName);
        co_await open;
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
        GameLauncher::InLoadingState = false;
        scope.done = true;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelCreator: the map could not be opened: {}", error.what());
        map->gameObject()->SetActive(false);
    }
}

// A level played from the map or a cell: loaded as the editor loads it, started, and shown once the
// curtain is gone.
engine::Task<void> LevelCreator::LoadAndPlay(std::shared_ptr<LevelData> level,
                                             std::optional<std::string> title) {
    engine::Task<void> load = ldTool->LoadLevelAsync(std::move(level), std::move(title));
    co_await load;
    engine::Task<void> play = ldTool->PlayLevel(0);
    co_await play;
    engine::Task<void> hide = LdCurtain::Hide();
    co_await hide;
    GameLauncher::InLoadingState = false;
}

engine::Task<void> LevelCreator::OnPlayLevelFromMap(std::string levelName,
                                                    std::optional<std::string> inputTitle) {
    FlowScope scope{GameLauncher::GameMode};
    try {
        std::shared_ptr<LevelData> level = LdDataManager::GetLevelData(levelName);
        if (!level)
            throw std::runtime_error("the level \"" + levelName + "\" cannot be read");
        engine::Task<void> play = LoadAndPlay(std::move(level), std::move(inputTitle));
        co_await play;
        scope.done = true;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelCreator: playing from the map failed: {}", error.what());
        ReturnToMap(scope);
    }
}

engine::Task<void> LevelCreator::OnExitEditMap() {
    MdToolControl* map = mdTool.Get();
    if (!map)
        co_return;
    FlowScope scope{GameLauncher::GameMode};
    try {
        engine::Task<void> enter = EnterFlow(GameMode::LdBrowse);
        co_await enter;
        LdDataManager::RefreshData();
        // The object is switched off only after the exit has finished, as the map still works on
        // it until then.
        engine::Task<void> exit = map->ExitMapEditAsync();
        co_await exit;
        map->gameObject()->SetActive(false);
        GameLauncher::InLoadingState = false;
        scope.done = true;
        // Sent while the curtain is still down, so the browse screen can rebuild its list unseen.
        engine::Dispatch(this, LDEvent::DiskDataLoaded);
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelCreator: leaving the map failed: {}", error.what());
    }
}

// ---- Play from a cell

engine::Task<void> LevelCreator::OnPlayLevelFromCell(std::string levelName) {
    LdToolControl* tool = ldTool.Get();
    if (!tool || GameLauncher::InLoadingState || !LdDataManager::IsLevelDataExist(levelName))
        co_return;
    // The level is read before the flow begins, so an unreadable one leaves the screen and the
    // mode untouched.
    std::shared_ptr<LevelData> level = LdDataManager::GetLevelData(levelName);
    if (!level)
        co_return;
    FlowScope scope{GameLauncher::GameMode};
    try {
        engine::Task<void> enter = EnterFlow(GameMode::LdPlayLevel);
        co_await enter;
        engine::Task<void> play = LoadAndPlay(std::move(level), std::nullopt);
        co_await play;
        scope.done = true;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelCreator: the level \"{}\" could not be played: {}", levelName, error.what());
    }
}

// ---- Level operations

namespace {

// The selection is only a name and can outlast its level, so each command asks the library again
// before acting on it.
bool SelectedExists(const std::string& name) {
    return !name.empty() && LdDataManager::IsLevelDataExist(name);
}

void SaveHeadAndRefresh(bool keepScrolling, engine::Object* sender) {
    // The head is written before the library is read again; the other way round, the refresh would
    // bring back the old head and the change would be lost.
    LdDataManager::SaveOpenedFolderData();
    LdDataManager::RefreshData();
    engine::Dispatch(sender, LDEvent::DiskDataLoaded, keepScrolling);
}

} // namespace

void LevelCreator::OnLevelShare() {
    if (!SelectedExists(selectedLevelName))
        return;
    LdDataHelper::ExportFile(selectedLevelName, LdDataManager::GetLevelFolderPath(selectedLevelName))
        .Forget();
}

void LevelCreator::OnLevelDelete() {
    if (!SelectedExists(selectedLevelName))
        return;
    TextNotification::Show("OnLevelDelete " + selectedLevelName);
    // The head loses the name only once the folder is gone, so a failed delete leaves the list and
    // the disk in step.
    if (!LdDataHelper::DeleteFolder(LdDataManager::GetLevelFolderPath(selectedLevelName)))
        return;
    if (LdDataManager::openedFolder)
        LdDataManager::openedFolder->RemoveLevelName(selectedLevelName);
    SaveHeadAndRefresh(true, this);
}

void LevelCreator::OnLevelClone() {
    if (!SelectedExists(selectedLevelName))
        return;
    engine::Log::Info("OnLevelClone {}", selectedLevelName);
    // The copy's name is chosen against the library's names; if the copy fails, neither the head
    // nor the lists change.
    const std::string copy = LdDataManager::GetUniqueLevelName(selectedLevelName);
    if (LdDataHelper::DuplicateFolder(LdDataManager::GetLevelFolderPath(selectedLevelName), copy).empty())
        return;
    SaveHeadAndRefresh(true, this);
}

void LevelCreator::OnLevelRenameSubmit(std::string newLevelName) {
    if (!SelectedExists(selectedLevelName))
        return;
    // RenameLevel writes the name really given into newLevelName, which may differ from the typed
    // one. The head and the selection below take that name, so they match the folder on disk.
    if (!RenameLevel(selectedLevelName, newLevelName))
        return;
    // This has to come before the selection changes, since it finds the head's entry by the old
    // name.
    if (LdDataManager::openedFolder)
        LdDataManager::openedFolder->RenameLevelName(selectedLevelName, newLevelName);
    selectedLevelName = newLevelName;
    LdDataManager::SaveOpenedFolderData();
    LdDataManager::RefreshData();
}

bool LevelCreator::RenameLevel(const std::string& orgLevelName, std::string& newLevelName) {
    return RenameLevelIn(LdDataManager::ReadingFolderPath, orgLevelName, newLevelName);
}

// newLevelName goes in as the wish and comes out as the name the level now has: the new one with
// true, the original one with false. Callers can therefore use it without looking at the result.
bool LevelCreator::RenameLevelIn(const std::string& folderPath, const std::string& orgLevelName,
                                 std::string& newLevelName) {
    const std::filesystem::path folder(folderPath);
    std::error_code code;
    const auto exists = [&](const std::string& name) {
        // A level counts as there only when its main.zlv is, so a plain folder is not renamed as a
        // level.
        return std::filesystem::is_regular_file(folder / name / "main.zlv", code);
    };
    if (!exists(orgLevelName) || newLevelName == orgLevelName) {
        newLevelName = orgLevelName;
        return false;
    }
    // An empty wish asks for a name built from the level's contents. If the level cannot be read,
    // the old name takes its place and nothing is renamed.
    if (newLevelName.empty()) {
        std::shared_ptr<LevelData> level =
            LdDataManager::GetLevelDataByPath((folder / orgLevelName).string());
        newLevelName = level ? level->BuildLevelName() : orgLevelName;
    }
    const std::string typed = newLevelName;
    std::string valid = LdDataHelper::GetValidFileName(typed);
    // "../x" is refused as typed rather than cleaned into another name the user did not ask for.
    if (!LdDataHelper::IsSafeName(typed) || !LdDataHelper::IsSafeName(valid)) {
        TextNotification::Show(RENAME_REFUSED + engine::ShownName(typed));
        newLevelName = orgLevelName;
        return false;
    }
    // Cleaning may lead back to the present name. That has to be seen here, before a free name is
    // sought, because the level's own folder would count as taken.
    if (valid == orgLevelName) {
        newLevelName = orgLevelName;
        return false;
    }
    valid = LdDataHelper::FreeFolderName(folderPath, valid);
    // One move: a failure leaves the level where and as it was.
    if (!LdDataHelper::RenameFolder((folder / orgLevelName).string(), valid)) {
        TextNotification::Show(RENAME_FAILED + engine::ShownName(orgLevelName));
        newLevelName = orgLevelName;
        return false;
    }
    newLevelName = valid;
    return true;
}

// The prefix is replaced only at the very start of the name; a match further in is part of the
// name and stays. The index counts from zero and the shown number from one, so index 0 gives 1.
std::string LevelCreator::NumberedName(const std::string& levelName, int index) {
    static const std::regex prefix(PATTERN_1, std::regex::icase);
    std::smatch match;
    std::string rest = levelName;
    if (std::regex_search(levelName, match, prefix) && match.position(0) == 0)
        rest = levelName.substr(static_cast<size_t>(match.length(0)));
    return fmt::format(LEVEL_PREFIX, index + 1) + rest;
}

std::string LevelCreator::RenameLevelByIndex(const std::string& orgLevelName, int index) {
    std::string newName = NumberedName(orgLevelName, index);
    // The result is not needed: after a refusal newName holds the old name again, which is then
    // what the caller gets and logs.
    RenameLevel(orgLevelName, newName);
    return newName;
}

void LevelCreator::ReorderCurrentFolder() {
    std::vector<std::string> names;
    for (auto it = LdDataManager::levelNameList.rbegin(); it != LdDataManager::levelNameList.rend(); ++it)
        if (LdDataManager::IsLevelDataExist(*it))
            names.push_back(*it);
    // The sort is stable, so names the collation calls equal keep the order they were gathered in,
    // the last listed first.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return LdCollation::Less(a, b); });
    std::string log;
    // The sorted position becomes the number, so three levels get 1, 2 and 3 whatever numbers they
    // had before.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string renamed = RenameLevelByIndex(names[i], static_cast<int>(i));
        log += fmt::format(LOG_FORMAT, names[i], renamed) + "\n";
    }
    LdDataManager::RefreshData();
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
    engine::Log::Info("{}", log);
}

void LevelCreator::FixLevelNaming() {
    const std::vector<std::string> names = LdDataManager::levelNameList;
    for (const std::string& name : names) {
        // One blank is taken off at a time, so a name ending in two still ends in one afterwards.
        if (name.empty() || name.back() != ' ' || !LdDataManager::IsLevelDataExist(name))
            continue;
        std::string trimmed = name.substr(0, name.size() - 1);
        RenameLevel(name, trimmed);
    }
}

// A drop works as a switch: "Cave" with "#1" becomes "Cave#1", or "#1 Cave" when put in front,
// while "Cave #1" loses the tag and the blank before it and becomes "Cave". The tag is looked for
// anywhere in the name, so inFront matters only when adding.
std::string LevelCreator::TagDropName(const std::string& levelName, const std::string& tag, bool inFront) {
    if (tag.empty())
        return levelName;
    if (levelName.find(tag) != std::string::npos) {
        // A name that was only the tag comes out empty, and the rename then builds one from the
        // level.
        std::string result = levelName;
        for (size_t at = result.find(tag); at != std::string::npos; at = result.find(tag, at))
            result.erase(at, tag.size());
        if (!result.empty() && result.back() == ' ')
            result.pop_back();
        return result;
    }
    return inFront ? tag + " " + levelName : levelName + tag;
}

void LevelCreator::OnDropLevelCellToTag(std::string levelName, std::string tag) {
    // OnLevelRenameSubmit works on the selection, so the dropped level has to be selected first.
    selectedLevelName = levelName;
    // Without a tool or its input the modifier counts as not held, and the tag goes to the end.
    const LdInputManager* keys = ldTool ? ldTool->input.Get() : nullptr;
    // As a typed rename: the head keeps the level's place and the folder is read again.
    OnLevelRenameSubmit(TagDropName(levelName, tag, keys && keys->UIModifierButton()));
}

void LevelCreator::OpenPersistantPath() {
    LdDataHelper::OpenInFileBrowser(LdDataManager::ReadingFolderPath);
}

void LevelCreator::AnalyzeFolder() {
    LdFolderAnalyzer::Analyze();
}

void LevelCreator::Print() {
    if (LdDataManager::openedFolder)
        LdDataManager::openedFolder->Print();
}

// ---- Import

void LevelCreator::ImportFromFolder() {
    // One panel at a time; and the key that answered the panel does not open it again.
    if (GameLauncher::InLoadingState || importOpen_ || engine::Time::frameCount() <= importClosedFrame_ + 1)
        return;
    importOpen_ = true;
    const std::string destination = (engine::Application::dataPath() / LdDataManager::IMPORT_FOLDER).string();
    // The search runs even if this object is gone by then, so the files picked are still brought
    // in; only the flags and the refresh need the creator.
    LdDataHelper::ImportFile(destination, [self = engine::Ref<LevelCreator>(this)] {
        ImportSearch();
        if (LevelCreator* creator = self.Get()) {
            creator->importOpen_ = false;
            // With the panel closed in frame 100, frames 100 and 101 are refused and 102 is the
            // first that can open it again.
            creator->importClosedFrame_ = engine::Time::frameCount();
            engine::Dispatch(creator, LDEvent::DiskDataLoaded);
        }
    }).Forget();
}

// Moves the levels found in the import folder into the opened folder and gives the number moved.
// Without an import folder there is nothing to do and the lists are not refreshed.
int LevelCreator::ImportSearch() {
    const std::filesystem::path folder = engine::Application::dataPath() / LdDataManager::IMPORT_FOLDER;
    std::error_code code;
    if (!std::filesystem::is_directory(folder, code))
        return 0;
    std::vector<std::string> levels;
    LdDataHelper::GetFolderPathsContainExtension(folder.string(), LdDataManager::ZLV, levels,
                                                 LdDataHelper::FileSort::None);
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    int imported = 0;
    bool failed = false;
    for (const std::string& level : levels) {
        if (std::filesystem::path(level).lexically_normal() == folder.lexically_normal())
            continue;
        // The name is made unique in the library's lists first and then against the folder on
        // disk, which may hold folders the lists do not know.
        const std::string name = LdDataManager::GetUniqueLevelName(
            std::filesystem::path(level).lexically_normal().filename().string());
        const std::string free = LdDataHelper::FreeFolderName(LdDataManager::ReadingFolderPath, name);
        if (LdDataHelper::RenameAndCopyFolderTo(level, free, LdDataManager::ReadingFolderPath).empty()) {
            // It stays in the import folder, so that nothing the user picked is lost; the copy's
            // own error has named it.
            engine::Log::Info("Import level: {} stays in {}", engine::ShownName(level),
                              LdDataManager::IMPORT_FOLDER);
            failed = true;
            continue;
        }
        engine::Log::Info("Import level: {}", free);
        // The source goes only after its copy has succeeded, so a level is at no time missing from
        // both places.
        LdDataHelper::DeleteFolder(level);
        ++imported;
    }
    LdDataManager::SaveOpenedFolderData();
    // One failed copy keeps the whole folder, since clearing it would take the levels that stayed
    // there as well.
    if (!failed)
        LdDataHelper::ClearFolder(folder.string());
    LdDataManager::RefreshData();
    return imported;
}

// ---- Folder commands

void LevelCreator::OnClearFolderTags() {
    // ClearTags takes a short path and checks it itself, so a shipped folder is refused there with
    // an error and the refresh finds nothing changed.
    LdLevelFolderCreator::ClearTags(LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath));
    LdDataManager::RefreshData();
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
}

void LevelCreator::OnSetFolderTheme(std::string themeKey, std::optional<std::string> tag) {
    // No tag is passed as an empty text, which SetFolderTheme reads as every level.
    LdLevelFolderCreator::SetFolderTheme(LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath),
                                         themeKey, tag.value_or(""));
}

void LevelCreator::OnRunLevelFolderFilter(int filterIndex, bool checkOnly) {
    const std::optional<std::string> raw = LdDataManager::GetFilterRawString(filterIndex);
    // A filter that is missing or empty is created and not run, so the designer can fill it in
    // before the next call.
    if (!raw || raw->empty()) {
        LdDataManager::CopyAnyFilterToFolder(filterIndex);
        engine::Log::Info("Create filter");
        return;
    }
    LdLevelFolderCreator::StaticCollectRaw(
        *raw, LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath), checkOnly);
    // A check has only written its report, so there is nothing new to read.
    if (checkOnly)
        return;
    LdDataManager::RefreshData();
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
}

const engine::ListenerTable& LevelCreator::Listeners() const {
    using C = LevelCreator;
    // Built on the first call and shared by all later ones. The event's arguments have to fit the
    // handler's parameters, as with the level name sent along with LoadLevel in StartUp.
    static const engine::ListenerTable table{
        engine::On<&LevelCreator::OnCreateLevel>("OnCreateLevel", {LDEvent::CreateLevel}, 10),
        engine::On<&LevelCreator::OnLoadLevel>("OnLoadLevel", {LDEvent::LoadLevel}, 10),
        engine::On<&LevelCreator::OnExitEditLevel>("OnExitEditLevel", {LDEvent::ExitEditLevel}, 10),
        engine::On<&C::OnPlayLevelFromCell>("OnPlayLevelFromCell", {LDEvent::PlayLevelFromCell}, 10),
        engine::On<&C::OnLevelSelected>("OnLevelSelected", {LDEvent::LevelSelected}, 0),
        engine::On<&C::OnLevelShare>("OnLevelShare", {LDEvent::LevelShare}, 0),
        engine::On<&C::OnLevelDelete>("OnLevelDelete", {LDEvent::LevelDelete}, 0),
        engine::On<&C::OnLevelClone>("OnLevelClone", {LDEvent::LevelClone}, 0),
        engine::On<&C::OnLevelRenameSubmit>("OnLevelRenameSubmit", {LDEvent::LevelRenameSubmit}, 0),
        engine::On<&C::OnDropLevelCellToTag>("OnDropLevelCellToTag", {LDEvent::DropLevelCellToTag}, 0),
        engine::On<&C::OnRunLevelFolderFilter>("OnRunLevelFolderFilter", {LDEvent::RunLevelFolderFilter}, 0),
        engine::On<&C::OnClearFolderTags>("OnClearFolderTags", {LDEvent::ClearFolderTags}, 0),
        engine::On<&C::OnSetFolderTheme>("OnSetFolderTheme", {LDEvent::SetFolderTheme}, 0),
        engine::On<&C::OnPlayLevelFromMap>("OnPlayLevelFromMap", {LDEvent::PlayLevelFromMap}, 10),
        engine::On<&C::OnExitEditMap>("OnExitEditMap", {MDEvent::ExitEditMap}, 10),
    };
    return table;
}
