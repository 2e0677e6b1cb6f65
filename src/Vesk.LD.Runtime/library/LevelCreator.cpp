#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/LdFlowScope.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/model/ISaveFileProvider.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/text/ShownName.h"

#include <fmt/format.h>

#include <filesystem>
#include <utility>

std::optional<LevelCreator::EditOnStart> LevelCreator::editOnStart;

namespace {

const bool kReset = engine::StaticReset::Register([] { LevelCreator::editOnStart.reset(); });

// A save interrupted by a crash leaves its temporary beside the file it was writing; the old file is
// whole, so the temporary is only clutter, and it goes when the library is read again.
void RemoveStaleWrites(const std::string& folder) {
    if (folder.empty() || LdDataManager::FullToShortPath(folder).empty() ||
        LdDataManager::IsShortPathInResFolder(LdDataManager::FullToShortPath(folder)))
        return;
    const std::filesystem::path root(folder);
    engine::save::RemoveStaleTemporaries(root /
                                         (std::string(LdDataManager::FOLDER_HEAD) + LdDataManager::ZFD));
    std::error_code code;
    for (std::filesystem::directory_iterator it(root, code), end; !code && it != end; it.increment(code)) {
        std::error_code kind;
        if (!it->is_directory(kind) || it->is_symlink(kind))
            continue;
        engine::save::RemoveStaleTemporaries(it->path() / "main.zlv");
        engine::save::RemoveStaleTemporaries(it->path() / "thumbnail.png");
    }
}

} // namespace

std::optional<LevelCreator::EditOnStart> LevelCreator::ResolveEditTarget(const std::string& argument,
                                                                         std::string& error) {
    EditOnStart target;
    const size_t slash = argument.rfind('/');
    if (slash != std::string::npos) {
        target.folder = argument.substr(0, slash);
        target.level = argument.substr(slash + 1);
    } else {
        target.level = argument;
    }
    std::string why;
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
        std::optional<std::string> bytes =
            engine::save::ReadFileLimited(file, engine::save::SaveFile::kMaxFileSize, shownFile);
        if (!bytes) {
            error = fmt::format("there is no level \"{}\" in \"{}\"", engine::ShownName(target.level),
                                shownFolder);
            return std::nullopt;
        }
        std::string reason;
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
    if (editOnStart && !editOnStart->folder.empty())
        LdDataManager::ReadFolder(LdDataManager::ShortToFullPath(editOnStart->folder));
    RemoveStaleWrites(LdDataManager::ReadingFolderPath);
    GameLauncher::GameMode = GameMode::LdBrowse;
    lastWriter_ = ISaveFileProvider::AddLastWriter([self = engine::Ref<LevelCreator>(this)] {
        if (LevelCreator* creator = self.Get())
            creator->SavePreferences();
    });
    StartUp().Forget();
}

engine::Task<void> LevelCreator::StartUp() {
    co_await engine::DelayFrame(1, destroyToken());
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
    if (editOnStart) {
        const std::string level = editOnStart->level;
        editOnStart.reset();
        engine::Dispatch(this, LDEvent::LoadLevel, level);
    }
}

void LevelCreator::OnDestroy() {
    ISaveFileProvider::RemoveLastWriter(lastWriter_);
    SavePreferences();
    LdDataManager::Dispose();
}

void LevelCreator::SavePreferences() {
    if (std::exchange(saved_, true))
        return;
    LdDataManager::SaveFolderFilterDict();
    LdDataManager::SaveToolSelectionHistory();
    LdDataManager::SaveFolderSelection();
    LdDataManager::SaveInCartsMode();
    LdDataManager::SaveArchiveFolderExpand();
    LdDataManager::SaveIsExtraCamBoundsOn();
}

engine::Task<void> LevelCreator::OnCreateLevel() {
    LdToolControl* tool = ldTool.Get();
    if (!tool || GameLauncher::InLoadingState)
        co_return;
    engine::Task<void> open = OpenFlow(nullptr, "the new level");
    co_await open;
}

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
        GameLauncher::InLoadingState = false;
        scope.done = true;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelCreator: {} could not be opened: {}", what, error.what());
        failed = true;
    }
    if (!failed)
        co_return;
    // The half-open session goes, behind the curtain still, and the browse screen stands as before.
    engine::Task<void> undo = ldTool->ExitLevelEditor();
    co_await undo;
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
}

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
        engine::Task<void> exit = ldTool->ExitLevelEditor();
        co_await exit;
        GameLauncher::InLoadingState = false;
        scope.done = true;
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LevelCreator: leaving the level failed: {}", error.what());
    }
}

const engine::ListenerTable& LevelCreator::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LevelCreator::OnCreateLevel>("OnCreateLevel", {LDEvent::CreateLevel}, 10),
        engine::On<&LevelCreator::OnLoadLevel>("OnLoadLevel", {LDEvent::LoadLevel}, 10),
        engine::On<&LevelCreator::OnExitEditLevel>("OnExitEditLevel", {LDEvent::ExitEditLevel}, 10),
    };
    return table;
}
