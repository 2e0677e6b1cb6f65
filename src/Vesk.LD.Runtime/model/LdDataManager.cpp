/*
 * Holds the level library's state in static fields and reads and writes the files behind it.
 * ReadingFolderPath is the pivot: calls that take only a level name work in that folder, so a
 * folder has to be chosen first, as ReadInitData does. Short paths go through ResolveShort, which
 * refuses anything outside the two library roots and, for writing, the shipped levels. Folder
 * heads and levels are written by WriteRecordFile, which logs a failure and answers false.
 * Preferences take another way, through one shared SaveFile from Preferences(). Nothing here takes
 * a lock, so the static state must not be used from several threads at once.
 */
#include "Vesk.LD.Runtime/model/LdDataManager.h"

#include "Vesk.LD.Runtime/model/ISaveFileProvider.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LevelNaming.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Png.h"
#include "engine/render/Texture2D.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/FolderTree.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"
#include "engine/services/Clipboard.h"
#include "engine/services/ResourceText.h"
#include "engine/text/ShownName.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using engine::save::SaveFile;
using engine::save::SaveReadError;
using engine::save::SaveSettings;

// Null until a folder has been read, which is why SaveOpenedFolderData tests it.
std::shared_ptr<LevelFolderData> LdDataManager::openedFolder;
std::vector<UnitType> LdDataManager::ToolSelectionHistory;
std::vector<std::string> LdDataManager::levelNameList;
// Keyed by short path. A value may be null, since SetFolderFilter stores whatever pointer it is
// given.
engine::OrderedMap<std::string, std::shared_ptr<FolderFilter>> LdDataManager::folderFilterDict;
// A full path, empty after a reset. It is both where levels are looked up by name and where they
// are saved.
std::string LdDataManager::ReadingFolderPath;
bool LdDataManager::InCartsMode = false;
bool LdDataManager::IsArchiveFolderExpand = true;
bool LdDataManager::IsExtraCamBoundsOn = false;

namespace {

// Without a save-file layer the library keeps its own one object of the preference file.
std::shared_ptr<SaveFile> gOwnPreferences;

// Puts the fields back to the values they are initialised with above. A new static field needs a
// line here too, with the same value in both places, or it would carry its old state over a reset.
const bool kReset = engine::StaticReset::Register([] {
    LdDataManager::openedFolder = nullptr;
    LdDataManager::ToolSelectionHistory.clear();
    LdDataManager::levelNameList.clear();
    LdDataManager::folderFilterDict.clear();
    LdDataManager::ReadingFolderPath.clear();
    LdDataManager::InCartsMode = false;
    LdDataManager::IsArchiveFolderExpand = true;
    LdDataManager::IsExtraCamBoundsOn = false;
    // Dropping the object makes the next Preferences() call open the file again.
    gOwnPreferences = nullptr;
});

std::string Normal(const std::string& path) {
    // "." and ".." are folded as text, so the path need not exist and links are not resolved. A
    // relative path is taken from the current directory.
    fs::path normal = fs::absolute(fs::path(path)).lexically_normal();
    // Drops a trailing slash so that "/data/Levels/" and "/data/Levels" compare equal, as
    // DeleteFolder needs. A bare root has no filename either and is kept.
    if (!normal.has_filename() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal.string();
}

// The rest of `path` below `root` ("" for the root itself), compared by whole components.
std::optional<std::string> Below(const std::string& path, const std::string& root) {
    const fs::path p(Normal(path));
    const fs::path r(Normal(root));
    auto pi = p.begin();
    // Comparing components keeps "/data/LevelsOld" from counting as below "/data/Levels", which a
    // comparison of text prefixes would accept.
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        if (ri->empty())
            continue;
        // Running out of `path` first means it lies above the root, not below it.
        if (pi == p.end() || *pi != *ri)
            return std::nullopt;
    }
    // Joined with '/' on each platform, so short paths look the same everywhere:
    // "/data/Levels/A/B" below "/data/Levels" gives "A/B".
    std::string rest;
    for (; pi != p.end(); ++pi) {
        if (pi->empty())
            continue;
        if (!rest.empty())
            rest += '/';
        rest += pi->string();
    }
    // An empty text is a hit, the root itself; only nullopt means outside. Callers must test for a
    // value, not for text.
    return rest;
}

// The one name a folder head is written under.
const std::string& FolderHeadFile() {
    // Derived by filling the path pattern with an empty folder and keeping the file name, so it
    // follows a change of LEVEL_HEAD_PATH. The folder searches use it to recognise a head without
    // listing the folder.
    static const std::string name =
        fs::path(fmt::format(LdDataManager::LEVEL_HEAD_PATH, "")).filename().string();
    return name;
}

bool InLevels(const std::string& full) {
    // Also true for the levels root itself, so DeleteFolder has to rule that one out separately.
    return Below(full, LdDataManager::levelsFullPath()).has_value();
}

bool InRes(const std::string& full) {
    return Below(full, LdDataManager::resFullPath()).has_value();
}

// A folder that may be written: below the levels root and not among the shipped levels.
bool CheckWritable(const char* what, const std::string& full) {
    // Both tests are needed because the shipped folder could lie inside the levels root; it would
    // then pass the first test and must still be refused.
    if (InLevels(full) && !InRes(full))
        return true;
    if (InRes(full))
        engine::Log::Error("{0} refused: \"{1}\" belongs to the shipped levels, which are read only", what,
                           full);
    else
        engine::Log::Error("{0} refused: \"{1}\" lies outside the level library", what, full);
    return false;
}

bool CheckReadable(const char* what, const std::string& full) {
    if (InLevels(full) || InRes(full))
        return true;
    engine::Log::Error("{0} refused: \"{1}\" lies outside the level library", what, full);
    return false;
}

// The folder a short path names, when it is safe: safe components, or an absolute path inside the
// library (read) or below the levels root (write).
std::optional<std::string> ResolveShort(const char* what, const std::string& shortPath, bool write) {
    std::string full;
    if (fs::path(shortPath).is_absolute()) {
        // The component check is skipped here, but ".." is folded before the root test:
        // "/data/Levels/../x" is judged as "/data/x" and refused.
        full = Normal(shortPath);
    } else {
        std::string why;
        // An empty short path is refused here, although ShortToFullPath would take it for the
        // levels root. A caller that means the root passes its full path.
        if (!LdDataHelper::IsSafeShortPath(shortPath, &why)) {
            engine::Log::Error("{0} refused: the folder \"{1}\" {2}", what, engine::ShownName(shortPath),
                               why);
            return std::nullopt;
        }
        full = LdDataManager::ShortToFullPath(shortPath);
    }
    // Both branches meet at this test, so no path leaves the function without having been held
    // against the roots.
    if (write ? !CheckWritable(what, full) : !CheckReadable(what, full))
        return std::nullopt;
    return full;
}

bool IsFile(const std::string& path) {
    // The error code keeps a missing or unreachable path from throwing; it simply counts as no
    // file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string LastPart(const std::string& path) {
    // Normal has dropped any trailing slash, so "/data/Levels/Cave/" gives "Cave" and not an empty
    // name.
    return fs::path(Normal(path)).filename().string();
}

std::string DefaultFolder() {
    return Normal((engine::Application::dataPath() / LdDataManager::DEFAULT_LEVEL_DATA_FOLDER).string());
}

std::shared_ptr<LevelData> ReadLevelFile(const std::string& file, bool missingIsError) {
    std::optional<std::string> bytes;
    // A refused file is logged in each case, an absent one only when missingIsError is set. That
    // lets a caller probe for a level without filling the log.
    try {
        bytes = engine::save::ReadFileLimited(file, SaveFile::kMaxFileSize, file);
    } catch (const SaveReadError& error) {
        engine::Log::Error("The level file \"{0}\" is refused: {1}", engine::ShownName(file), error.why());
        return nullptr;
    }
    if (!bytes) {
        if (missingIsError)
            engine::Log::Error("There is no level file \"{0}\"", file);
        return nullptr;
    }
    return LevelData::ReadFile(*bytes, file);
}

// The record under `key` of a file that may lie in either root; none when missing or unreadable
// (with one error).
template <class T>
std::optional<T> ReadRecordFile(const std::string& file, const std::string& key) {
    try {
        const auto bytes = engine::save::ReadFileLimited(file, SaveFile::kMaxFileSize, file);
        // A missing file is silent here. None can therefore mean no file, no such key or a damaged
        // file, and only the damaged one leaves an error.
        if (!bytes)
            return std::nullopt;
        const SaveFile save = SaveFile::FromBytes(*bytes, SaveSettings::Raw(file));
        // Loading as an optional with nullopt as the default tells an absent key from a record
        // that happens to hold default values.
        return save.Load<std::optional<T>>(key, std::nullopt);
    } catch (const SaveReadError& error) {
        engine::Log::Error("{0}", error.what());
        return std::nullopt;
    }
}

// Replaces the key of the file (or creates it); a damaged old file is replaced whole.
template <class T>
bool WriteRecordFile(const char* what, const std::string& file, const std::string& key, const T& value) {
    try {
        // The target is checked before the old file is opened; a refusal throws and ends in the
        // outer catch, with nothing written.
        const SaveSettings settings = SaveSettings::Raw(engine::save::CheckWritableTarget(file).string());
        std::optional<SaveFile> save;
        try {
            // Opening the old file first keeps its other keys; only the given key is replaced by
            // the Save below.
            save.emplace(settings);
        } catch (const SaveReadError& error) {
            // Only a file that is there and damaged is replaced; what cannot be read at all (no folder
            // on the way, a folder in its place) is left for the write to report.
            if (error.reason() != engine::save::SaveReadReason::Unreadable)
                engine::Log::Warning("{0}: the old file is replaced ({1})", what, error.what());
            // Starts from an empty file, so whatever other keys the old one held are gone after
            // Sync.
            save.emplace(SaveFile::New(settings));
        }
        // Save changes the object in memory and Sync puts it on disk, so a false from Save leaves
        // the file as it was.
        if (!save->Save(key, value))
            return false;
        save->Sync();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("{0} failed: {1}", what, error.what());
        return false;
    }
}

bool WritePicture(const char* what, const std::string& file, const engine::Texture2D& image) {
    // A refused target and a failed write both arrive as exceptions and end as one logged false.
    try {
        // The editor's pictures are opaque: stored as RGB.
        engine::Png::Write(engine::save::CheckWritableTarget(file), image.width(), image.height(),
                           image.pixels(), true);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("{0} failed: {1}", what, error.what());
        return false;
    }
}

// ---- The preference file

void MoveAside(const SaveReadError& error) {
    const std::string path = LdDataManager::SETTINGS_SAVE_PATH;
    const fs::path file = engine::Application::dataPath() / path;
    fs::path aside = file;
    // += appends to the file name itself, so "a.sav" becomes "a.sav.damaged"; /= would make a path
    // inside it.
    aside += ".damaged";
    engine::Log::Error(
        "The editor preferences cannot be read ({0}); the defaults are used and the file is kept as "
        "\"{1}.damaged\"",
        error.what(), path);
    std::error_code ec;
    // An older file of that name is replaced, so only the latest damaged copy is kept. If the
    // rename fails, the bad file stays in place and the second attempt in Preferences() may end in
    // null.
    fs::rename(file, aside, ec);
    if (ec)
        engine::Log::Warning("\"{0}\" could not be moved aside: {1}", path, ec.message());
}

// Answers the one shared object of the preference file, or null when it cannot be opened twice in
// a row; callers must test for null.
std::shared_ptr<SaveFile> Preferences() {
    const std::string path = LdDataManager::SETTINGS_SAVE_PATH;
    ISaveFileProvider* provider = ISaveFileProvider::Registered();
    // At most two rounds: the first failure moves the damaged file away and tries again, the
    // second gives up. Without the limit, a file that cannot be moved would keep the loop running.
    for (int attempt = 0;; ++attempt) {
        try {
            if (provider)
                return provider->GetFile(path);
            // If the constructor throws, the pointer stays null, so the second round builds the
            // object anew.
            if (!gOwnPreferences)
                gOwnPreferences = std::make_shared<SaveFile>(SaveSettings::Raw(path));
            return gOwnPreferences;
        } catch (const SaveReadError& error) {
            if (attempt > 0)
                return nullptr;
            MoveAside(error);
            // Comes after the move and before the next GetFile, so that the layer is asked afresh
            // for a path whose damaged file is out of the way.
            if (provider)
                provider->Forget(path);
        }
    }
}

template <class T>
T LoadPreference(const std::string& key, const T& defaultValue) {
    // The default stands in for three cases: no usable file, no such key, and a value that cannot
    // be read. One damaged value costs only its own key, not the other preferences.
    auto file = Preferences();
    if (!file)
        return defaultValue;
    try {
        return file->Load<T>(key, defaultValue);
    } catch (const SaveReadError& error) {
        engine::Log::Error("The editor preference \"{0}\" is damaged; its default is used: {1}", key,
                           error.what());
        return defaultValue;
    }
}

// While the preferences are saved together each saver only stores its key, and whether any did; the
// file is written once at the end.
bool gWriteDeferred = false;
// Read by SavePreferences at the end to decide whether there is anything to write.
bool gStoredDeferred = false;

void WritePreferences(SaveFile& file) {
    if (ISaveFileProvider* provider = ISaveFileProvider::Registered()) {
        // At quit the layer writes the stored values itself right after.
        if (!ISaveFileProvider::RunningLastWriters())
            provider->Write(file);
        return;
    }
    try {
        // A failed write is logged and goes no further; callers get no result to test.
        file.Sync();
    } catch (const std::exception& error) {
        engine::Log::Error("The editor preferences could not be written: {0}", error.what());
    }
}

template <class T>
void SavePreference(const std::string& key, const T& value) {
    auto file = Preferences();
    // When Save answers false nothing is written and no flag is set, so a batch in which no key
    // was stored ends without touching the file.
    if (!file || !file->Save(key, value))
        return;
    if (gWriteDeferred) {
        gStoredDeferred = true;
        return;
    }
    WritePreferences(*file);
}

} // namespace

std::string LdDataManager::levelsFullPath() {
    // Worked out anew on each call and given in Normal form, so it can be compared directly with
    // another path that went through Normal.
    return Normal((engine::Application::dataPath() / LEVELS_PATH).string());
}

std::string LdDataManager::resFullPath() {
    return Normal(engine::Resources::ContentPath("levels").string());
}

// ---- Start and folders

void LdDataManager::ReadInitData() {
    // Has to come first: LoadFolderSelection falls back to the default folder, and ReadFolder
    // returns without doing anything when its folder does not exist.
    CheckDefaultLevelFolder();
    LoadInCartsMode();
    LoadArchiveFolderExpand();
    LoadIsExtraCamBoundsOn();
    LoadFolderSelection();
    // Needs the path set by the line above. It fills openedFolder and levelNameList, which the
    // preferences alone do not.
    ReadFolder(ReadingFolderPath);
    LoadToolSelectionHistory();
    LoadFolderFilterDict();
}

void LdDataManager::CheckDefaultLevelFolder() {
    const std::string folder = DefaultFolder();
    if (engine::save::FolderExists(folder))
        return;
    // The folder has to be there before its head can be written into it. An existing folder is
    // left alone, with or without a head.
    CreateFolderRecursive(folder, true);
    SaveFolderData(LevelFolderData(), folder);
}

void LdDataManager::ReadFolder(const std::string& fullPath) {
    // Tested before any field changes, so a missing or refused folder leaves the one that was open
    // in place.
    if (!engine::save::FolderExists(fullPath) || !CheckReadable("Reading a folder", fullPath))
        return;
    // Must be set first, because ReadFolderData() takes its folder from this field.
    ReadingFolderPath = Normal(fullPath);
    ReadFolderData();
    ReadLevelsFromFolder(ReadingFolderPath);
}

void LdDataManager::ReadDefaultLevelFolder() {
    ReadingFolderPath = DefaultFolder();
    ReadFolder(ReadingFolderPath);
}

void LdDataManager::ReadFolderData() {
    // A folder without a head gets a default one in memory only; no file appears until it is
    // saved. Either way openedFolder is not null afterwards.
    openedFolder = IsFolderDataExist(ReadingFolderPath) ? GetFolderData(ReadingFolderPath)
                                                        : std::make_shared<LevelFolderData>();
}

void LdDataManager::ReadFolderData(const std::string& shortPath) {
    // A refusal leaves the current folder as it is. The level names are not listed again here;
    // ReadFolder does both.
    const auto full = ResolveShort("Reading a folder", shortPath, false);
    if (!full)
        return;
    ReadingFolderPath = *full;
    if (IsFolderDataExist(ReadingFolderPath))
        openedFolder = GetFolderData(ReadingFolderPath);
}

void LdDataManager::ReadLevelsFromFolder(const std::string& fullPath) {
    std::vector<std::string> folders;
    // Level folders lying directly in a folder are ordered by their write time, oldest first. The
    // extra cost is that write times have to be read for that folder's entries.
    LdDataHelper::GetFolderPathsContainExtension(fullPath, ZLV, folders,
                                                 LdDataHelper::FileSort::LastWriteTime);
    levelNameList.clear();
    // Only the last component is kept, so "/data/Levels/A/Cave" is listed as "Cave".
    for (const std::string& folder : folders)
        levelNameList.push_back(LastPart(folder));
}

void LdDataManager::CreateFolderRecursive(const std::string& path, bool createLastFolder) {
    fs::path target(path);
    // Without the last folder only the parents are made: "/data/Levels/A/B" creates
    // "/data/Levels/A". MoveFolder uses this to keep the target name itself free.
    if (!createLastFolder)
        target = fs::path(Normal(path)).parent_path();
    try {
        engine::save::CreateFolders(target);
    } catch (const std::exception& error) {
        // Nothing is returned; a caller notices a failure only when its next step fails.
        engine::Log::Error("Creating the folder \"{0}\" failed: {1}", target.string(), error.what());
    }
}

void LdDataManager::CreateAndReadFolder(const std::string& shortPath) {
    if (shortPath.empty())
        return;
    const auto full = ResolveShort("Creating a folder", shortPath, true);
    if (!full)
        return;
    CreateFolderRecursive(*full, true);
    // The library finds its folders by their heads, so one is written at once; otherwise
    // GetLevelFolderPaths would not list the new folder.
    SaveFolderData(LevelFolderData(), *full);
    ReadFolder(*full);
}

bool LdDataManager::MoveFolder(const std::string& oldShortPath, const std::string& newShortPath) {
    if (oldShortPath.empty() || newShortPath.empty())
        return false;
    const auto from = ResolveShort("Moving a folder", oldShortPath, true);
    // The second path is looked at only when the first was accepted, so a refused move logs one
    // error, not two. Both need write access: shipped levels can be neither source nor target.
    const auto to = from ? ResolveShort("Moving a folder", newShortPath, true) : std::nullopt;
    if (!to)
        return false;
    if (!engine::save::FolderExists(*from)) {
        engine::Log::Error("Moving a folder refused: the folder \"{0}\" does not exist", oldShortPath);
        return false;
    }
    std::error_code error;
    // symlink_status also sees a link whose target is gone, so such a name counts as taken.
    if (fs::exists(fs::symlink_status(*to, error))) {
        engine::Log::Error("Moving a folder refused: \"{0}\" exists already", newShortPath);
        return false;
    }
    // Only the parents of the target are made, since the target name must stay free for MoveTree.
    CreateFolderRecursive(*to, false);
    try {
        engine::save::MoveTree(*from, *to);
    } catch (const std::exception& failure) {
        engine::Log::Error("Moving \"{0}\" to \"{1}\" failed: {2}", oldShortPath, newShortPath,
                           failure.what());
        return false;
    }
    // The moved folder becomes the one being read. The old path may have been the reading folder
    // and no longer exists after the move.
    ReadFolder(*to);
    return true;
}

bool LdDataManager::DeleteFolder(const std::string& fullPath) {
    if (!engine::save::FolderExists(fullPath))
        return false;
    if (!CheckWritable("Deleting a folder", fullPath))
        return false;
    // The check above accepts the levels root itself, so without this test the whole library could
    // be deleted.
    if (Normal(fullPath) == levelsFullPath()) {
        engine::Log::Error("Deleting a folder refused: \"{0}\" is the level library itself", fullPath);
        return false;
    }
    // ReadingFolderPath is not changed, so a caller that deletes the open folder has to read
    // another one afterwards.
    return LdDataHelper::DeleteFolder(Normal(fullPath));
}

std::string LdDataManager::ShortToFullPath(const std::string& shortPath) {
    // Tested first, as the prefix stands for the shipped folder and is no folder name. "Res/A/B"
    // loses its first four characters and becomes the shipped folder plus "/A/B".
    if (IsShortPathInResFolder(shortPath)) {
        // "Res" alone is the folder itself.
        const std::string rest = shortPath.size() > 4 ? shortPath.substr(4) : std::string();
        return rest.empty() ? resFullPath() : resFullPath() + "/" + rest;
    }
    // Passed through as it is, neither normalised nor held against the roots; that is
    // ResolveShort's work.
    if (fs::path(shortPath).is_absolute())
        return shortPath;
    return shortPath.empty() ? levelsFullPath() : levelsFullPath() + "/" + shortPath;
}

std::string LdDataManager::FullToShortPath(const std::string& fullPath) {
    if (fullPath.empty())
        return {};
    // The shipped folder is tried first so that its paths get the prefix even if it should lie
    // inside the levels root.
    if (auto rest = Below(fullPath, resFullPath()))
        return rest->empty() ? std::string(RES_PREFIX) : std::string(RES_PREFIX) + "/" + *rest;
    if (auto rest = Below(fullPath, levelsFullPath()))
        return *rest;
    // The levels root itself also gives an empty text, so an empty answer alone does not say that
    // a path is outside the library.
    return {};
}

bool LdDataManager::IsShortPathInResFolder(const std::string& shortPath) {
    // Compares the whole first component: "Res" and "Res/A" match, "Resort/A" does not. Without a
    // slash, find gives npos and the full text is compared.
    return shortPath.substr(0, shortPath.find('/')) == RES_PREFIX;
}

std::vector<std::string> LdDataManager::GetLevelFolderPaths() {
    std::vector<std::string> folders;
    LdDataHelper::GetOuterFolderPathsContainExtension(levelsFullPath(), ZFD, folders, FolderHeadFile());
    // The search appends, so the shipped folders follow those of the levels root in one list.
    LdDataHelper::GetOuterFolderPathsContainExtension(resFullPath(), ZFD, folders, FolderHeadFile());
    return folders;
}

std::vector<std::string> LdDataManager::GetLevelFoldersContain(const std::string& text) {
    std::vector<std::string> folders;
    LdDataHelper::GetOuterFolderPathsContainExtension(levelsFullPath(), ZFD, folders, FolderHeadFile());
    // The text is looked for in the whole full path, case included, not just in the folder's own
    // name.
    std::erase_if(folders, [&](const std::string& folder) { return folder.find(text) == std::string::npos; });
    return folders;
}

void LdDataManager::PrintAllLevelFolders() {
    std::vector<std::string> folders;
    // Covers the levels root only, not the shipped levels. The list goes to the log and also
    // replaces what the clipboard held.
    LdDataHelper::GetOuterFolderPathsContainExtension(levelsFullPath(), ZFD, folders, FolderHeadFile());
    std::string text;
    for (const std::string& folder : folders) {
        if (!text.empty())
            text += '\n';
        text += FullToShortPath(folder);
    }
    engine::Log::Info("{0}", text);
    engine::services::Clipboard::Get().SetText(text);
}

// ---- Folder heads

std::shared_ptr<LevelFolderData> LdDataManager::GetFolderData(const std::string& folderPath) {
    auto head = ReadRecordFile<LevelFolderData>(fmt::format(LEVEL_HEAD_PATH, folderPath), FOLDER_HEAD);
    // Never null: a missing or unreadable head becomes a default one. SetFolderIsCart and
    // ToggleFolderIsCart use the result without testing it.
    return std::make_shared<LevelFolderData>(head ? std::move(*head) : LevelFolderData());
}

bool LdDataManager::IsFolderDataExist(const std::string& folderPath) {
    // The path may be empty, as ReadingFolderPath is after a reset; there is no head to look for
    // then.
    return !folderPath.empty() && IsFile(fmt::format(LEVEL_HEAD_PATH, folderPath));
}

bool LdDataManager::SaveFolderData(const LevelFolderData& head, const std::string& folderPath) {
    // Each head written by this class passes here, so the callers need no write check of their
    // own.
    if (!CheckWritable("Saving a folder head", folderPath))
        return false;
    return WriteRecordFile("Saving a folder head", fmt::format(LEVEL_HEAD_PATH, folderPath), FOLDER_HEAD,
                           head);
}

bool LdDataManager::SaveOpenedFolderData() {
    if (!openedFolder) {
        engine::Log::Error("Saving the folder head refused: no folder is open");
        return false;
    }
    // Writes the head in openedFolder to ReadingFolderPath, so the two have to belong to the same
    // folder when this is called.
    return SaveFolderData(*openedFolder, ReadingFolderPath);
}

bool LdDataManager::SaveLevelToMainFolder(const std::shared_ptr<LevelData>& level) {
    if (!level) {
        engine::Log::Error("Saving a level to its folder refused: there is no level");
        return false;
    }
    // The level is only tested for null; what gets written is the head of the open folder.
    // SaveLevelData writes the level itself.
    return SaveOpenedFolderData();
}

void LdDataManager::SetFolderIsCart(const std::string& fullPath, bool isCart) {
    // A folder without a head stays without one; the flag alone does not create the file.
    if (!IsFolderDataExist(fullPath))
        return;
    auto head = GetFolderData(fullPath);
    head->isCart = isCart;
    SaveFolderData(*head, fullPath);
}

void LdDataManager::ToggleFolderIsCart(const std::string& fullPath) {
    if (!IsFolderDataExist(fullPath))
        return;
    // The head is read from disk, changed in one field and written back, so its other fields keep
    // their stored values.
    auto head = GetFolderData(fullPath);
    head->isCart = !head->isCart;
    SaveFolderData(*head, fullPath);
}

// ---- Levels

bool LdDataManager::IsLevelDataExist(const std::string& levelName) {
    // Uses IsSafeName rather than CheckName because this is a question, not an operation: an
    // unusable name simply does not exist and logs nothing.
    return LdDataHelper::IsSafeName(levelName) &&
           IsFile(fmt::format(LEVEL_DATA_PATH, ReadingFolderPath, levelName));
}

bool LdDataManager::IsLevelDataExist(const std::string& shortPath, const std::string& levelName) {
    if (!LdDataHelper::IsSafeName(levelName))
        return false;
    // Unlike a bad level name, a refused folder is logged here. An empty short path is refused
    // too.
    const auto folder = ResolveShort("Looking for a level", shortPath, false);
    return folder && IsFile(fmt::format(LEVEL_DATA_PATH, *folder, levelName));
}

std::shared_ptr<LevelData> LdDataManager::GetLevelData(const std::string& levelName) {
    // The name becomes part of a path below, so it has to be known as a single component first;
    // "../x" would lead out of the folder.
    if (!LdDataHelper::CheckName("Reading a level", levelName))
        return nullptr;
    const std::string file = fmt::format(LEVEL_DATA_PATH, ReadingFolderPath, levelName);
    auto level = ReadLevelFile(file, true);
    if (!level)
        return nullptr;
    // The folder's name decides, not what the file says, so a level whose folder was renamed
    // carries the new name.
    level->name = levelName;
    // This is the short path of the level file itself, whereas the overload with a folder stores
    // the folder text it was given.
    level->path = FullToShortPath(file);
    return level;
}

std::shared_ptr<LevelData> LdDataManager::GetLevelData(const std::string& shortPath,
                                                       const std::string& levelName) {
    if (!LdDataHelper::CheckName("Reading a level", levelName))
        return nullptr;
    const auto folder = ResolveShort("Reading a level", shortPath, false);
    if (!folder)
        return nullptr;
    auto level = ReadLevelFile(fmt::format(LEVEL_DATA_PATH, *folder, levelName), true);
    if (!level)
        return nullptr;
    level->name = levelName;
    level->path = shortPath;
    return level;
}

std::shared_ptr<LevelData> LdDataManager::GetLevelDataByPath(const std::string& levelFolderPath) {
    const auto folder = ResolveShort("Reading a level", levelFolderPath, false);
    if (!folder)
        return nullptr;
    // A missing file gives null without an error, so a folder that holds no level under the usual
    // file name is passed over quietly.
    auto level = ReadLevelFile(fmt::format(LEVEL_DATA_PATH2, *folder), false);
    if (!level)
        return nullptr;
    // Takes the level's name from its folder: "A/Cave" gives "Cave".
    level->name = LastPart(*folder);
    level->path = levelFolderPath;
    return level;
}

std::vector<std::shared_ptr<LevelData>> LdDataManager::GetAllLevelData(const std::string& folderPath) {
    // An empty path means the whole levels root and is handled here, because ResolveShort would
    // refuse it.
    const auto root = folderPath.empty() ? std::optional<std::string>(levelsFullPath())
                                         : ResolveShort("Listing levels", folderPath, false);
    if (!root)
        return {};
    std::vector<std::string> folders;
    LdDataHelper::GetFolderPathsContainExtension(*root, ZLV, folders, LdDataHelper::FileSort::None);
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::vector<std::shared_ptr<LevelData>> levels;
    for (const std::string& folder : folders) {
        // The short path is empty when the level file lies in the levels root itself. ResolveShort
        // refuses an empty text, so the full path is passed on in that case.
        const std::string shortPath = FullToShortPath(folder);
        // One unreadable level must not take the others with it.
        if (auto level = GetLevelDataByPath(shortPath.empty() ? folder : shortPath))
            levels.push_back(std::move(level));
    }
    return levels;
}

std::string LdDataManager::GetLevelFolderPath(const std::string& levelName) {
    // Only builds the text; whether the name is usable or the folder exists is left to the caller.
    return fmt::format(LEVEL_DATA_PARENT_FOLDER, ReadingFolderPath, levelName);
}

std::string LdDataManager::GetLevelFilePath(const std::string& fullPath, const std::string& levelName) {
    return fmt::format(LEVEL_DATA_PATH, fullPath, levelName);
}

bool LdDataManager::SaveLevelData(const LevelData& level) {
    // Reading a shipped folder is allowed, so it can be the reading folder here; this check is
    // what stops a save into it.
    if (!LdDataHelper::CheckName("Saving a level", level.name) ||
        !CheckWritable("Saving a level", ReadingFolderPath))
        return false;
    // The level's name picks the folder, so saving under a changed name writes to another place
    // and leaves the old file where it is.
    return WriteRecordFile("Saving a level", fmt::format(LEVEL_DATA_PATH, ReadingFolderPath, level.name),
                           LEVEL_DATA, level);
}

bool LdDataManager::SaveLevelDataByPath(const LevelData& level, const std::string& levelFolderPath) {
    if (!LdDataHelper::CheckName("Saving a level", level.name))
        return false;
    const auto folder = ResolveShort("Saving a level", levelFolderPath, true);
    if (!folder)
        return false;
    // The given folder alone decides where the file lands; the level's name is checked but is not
    // part of this path.
    return WriteRecordFile("Saving a level", fmt::format(LEVEL_DATA_PATH2, *folder), LEVEL_DATA, level);
}

bool LdDataManager::IsThumbnailExist(const std::string& levelName) {
    return LdDataHelper::IsSafeName(levelName) &&
           IsFile(fmt::format(LEVEL_THUMB_PATH, ReadingFolderPath, levelName));
}

std::shared_ptr<engine::Texture2D> LdDataManager::GetLevelThumbnail(const std::string& folderPath,
                                                                    const std::string& levelName) {
    if (!LdDataHelper::IsSafeName(levelName))
        return nullptr;
    const std::string file = fmt::format(LEVEL_THUMB_PATH, folderPath, levelName);
    // A level without a picture is normal, so null comes back without a log line.
    return IsFile(file) ? engine::Texture2D::LoadPNG(file) : nullptr;
}

std::shared_ptr<engine::Texture2D> LdDataManager::GetLevelThumbnail(const std::string& levelName) {
    return GetLevelThumbnail(ReadingFolderPath, levelName);
}

bool LdDataManager::SaveLevelThumbnail(const engine::Texture2D& image, const std::string& levelName) {
    if (!LdDataHelper::CheckName("Saving a thumbnail", levelName) ||
        !CheckWritable("Saving a thumbnail", ReadingFolderPath))
        return false;
    // Pictures follow the same two gates as SaveLevelData: a name of one component and a reading
    // folder outside the shipped levels.
    return WritePicture("Saving a thumbnail", fmt::format(LEVEL_THUMB_PATH, ReadingFolderPath, levelName),
                        image);
}

bool LdDataManager::SaveLevelSnapshot(const engine::Texture2D& image, const std::string& levelName) {
    if (!LdDataHelper::CheckName("Saving a snapshot", levelName) ||
        !CheckWritable("Saving a snapshot", ReadingFolderPath))
        return false;
    return WritePicture("Saving a snapshot", fmt::format(LEVEL_SNAPSHOT_PATH, ReadingFolderPath, levelName),
                        image);
}

std::string LdDataManager::GetUniqueLevelName(const std::string& name) {
    std::string unique = name;
    // A name is taken when its level file exists in the reading folder; with "Cave" in use the
    // next variant is tried until one is free. An unsafe name never exists and comes back
    // unchanged, to be refused by the save.
    while (IsLevelDataExist(unique))
        unique = LevelNaming::GetUniqueName(unique);
    return unique;
}

// ---- Filters, tools and texts

std::shared_ptr<FolderFilter> LdDataManager::GetFolderFilter(const std::string& shortPath) {
    auto it = folderFilterDict.find(shortPath);
    // Null stands both for no entry and for an entry holding a null filter.
    return it == folderFilterDict.end() ? nullptr : it->second;
}

void LdDataManager::SetFolderFilter(const std::string& shortPath, std::shared_ptr<FolderFilter> filter) {
    // Changes memory only; the file follows with SaveFolderFilterDict.
    folderFilterDict.insert_or_assign(shortPath, std::move(filter));
}

std::vector<std::string> LdDataManager::GetFilterDataPath(const std::string& folderPath) {
    std::vector<std::string> files;
    // Filter files in subfolders are found too, not only those lying directly in the folder.
    LdDataHelper::GetFilePathsContainExtension(folderPath, ZFF, files, LdDataHelper::FileSort::None);
    return files;
}

std::optional<std::string> LdDataManager::GetFilterRawString(int index) {
    const std::vector<std::string> files = GetFilterDataPath(ReadingFolderPath);
    // A negative index looks for the bare filter name, which also matches files with a number;
    // from 0 up the number is part of the wanted text.
    const std::string wanted =
        index < 0 ? std::string(FOLDER_FILTER) : fmt::format(FOLDER_FILTER_FORMAT, FOLDER_FILTER, index);
    for (const std::string& file : files) {
        if (file.find(wanted) == std::string::npos || !IsFile(file))
            continue;
        try {
            // The first match decides. If it cannot be read, the answer is none and later matches
            // are not tried.
            return engine::save::ReadTextFile(file);
        } catch (const SaveReadError& error) {
            engine::Log::Error("{0}", error.what());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void LdDataManager::CopyAnyFilterToFolder(int index) {
    // The source is the first filter file found anywhere in the levels root; the index only names
    // the copy.
    const std::vector<std::string> files = GetFilterDataPath(levelsFullPath());
    if (files.empty() || !CheckWritable("Copying a filter file", ReadingFolderPath))
        return;
    const std::string target =
        ReadingFolderPath + "/" + fmt::format(FOLDER_FILTER_FORMAT_2, FOLDER_FILTER, index);
    // An existing filter is never overwritten; the caller has to choose another index.
    if (IsFile(target)) {
        engine::Log::Error("Copying a filter file refused: \"{0}\" exists already", target);
        return;
    }
    try {
        const auto bytes = engine::save::ReadTextFile(files.front());
        // The file may have vanished since the search; nothing is copied then.
        if (bytes)
            engine::save::WriteFileAtomic(engine::save::CheckWritableTarget(target), *bytes);
    } catch (const std::exception& error) {
        engine::Log::Error("Copying a filter file failed: {0}", error.what());
    }
}

std::string LdDataManager::LoadInfoString() {
    // A missing text resource becomes an empty text, so callers need no test.
    return engine::services::ResourceText::Load(makerInfoTextPath).value_or(std::string());
}

// ---- The preference file

void LdDataManager::LoadInCartsMode() {
    // The key must stay the same as in SaveInCartsMode, and the default the same as the field's
    // initial value. This holds for each pair of load and save functions here.
    InCartsMode = LoadPreference<bool>("IsInCartsMode", false);
}

void LdDataManager::LoadArchiveFolderExpand() {
    IsArchiveFolderExpand = LoadPreference<bool>("IsArchiveFolderExpand", true);
}

void LdDataManager::LoadIsExtraCamBoundsOn() {
    IsExtraCamBoundsOn = LoadPreference<bool>("ExtraCambounds", false);
}

void LdDataManager::LoadFolderSelection() {
    const std::string stored = LoadPreference<std::string>("LastSelectFolder", "");
    // A folder from the file could lie anywhere; saves go to the reading folder, so it must be ours.
    if (stored.empty() || !fs::path(stored).is_absolute() || !engine::save::FolderExists(stored) ||
        !(InLevels(stored) || InRes(stored))) {
        // Nothing stored is the normal first start and gets no warning.
        if (!stored.empty())
            engine::Log::Warning(
                "The last folder \"{0}\" is not in the level library; \"{1}\" is read instead", stored,
                DEFAULT_LEVEL_DATA_FOLDER);
        ReadingFolderPath = DefaultFolder();
        return;
    }
    // Sets the path only; ReadFolder has to follow before the head and level names match it.
    ReadingFolderPath = Normal(stored);
}

void LdDataManager::LoadToolSelectionHistory() {
    const auto stored = LoadPreference<std::vector<int32_t>>("ToolSelectionHistory", {});
    ToolSelectionHistory.clear();
    // No stored history, as on a first start, means the tools in the order of UnitSettings.
    if (stored.empty()) {
        for (const ToolOrderEntry& entry : UnitSettings::ToolOrderList())
            ToolSelectionHistory.push_back(entry.type);
    } else {
        for (int32_t type : stored)
            ToolSelectionHistory.push_back(static_cast<UnitType>(type));
    }
    // The front of the list is kept and the rest cut. The test matters because resize would pad a
    // shorter list with made-up entries.
    if (ToolSelectionHistory.size() > size_t(ToolSelectionHistoryMax))
        ToolSelectionHistory.resize(ToolSelectionHistoryMax);
}

void LdDataManager::LoadFolderFilterDict() {
    const auto stored =
        LoadPreference<engine::OrderedMap<std::string, FolderFilter>>("FolderFilterDictionary", {});
    // The file holds filters by value, memory holds shared pointers. GetFolderFilter hands out the
    // same object that is saved later, so changes made through it reach the file.
    folderFilterDict.clear();
    for (const auto& [folder, filter] : stored)
        folderFilterDict.insert_or_assign(folder, std::make_shared<FolderFilter>(filter));
}

void LdDataManager::SaveFolderFilterDict() {
    engine::OrderedMap<std::string, FolderFilter> filters;
    // A null pointer cannot be stored by value, so a default filter is written and comes back as
    // an object after loading.
    for (const auto& [folder, filter] : folderFilterDict)
        filters.insert_or_assign(folder, filter ? *filter : FolderFilter());
    SavePreference("FolderFilterDictionary", filters);
}

void LdDataManager::SaveToolSelectionHistory() {
    // Tools are stored as their numbers, so renumbering UnitType would change what an existing
    // file means.
    std::vector<int32_t> types;
    for (UnitType type : ToolSelectionHistory)
        types.push_back(static_cast<int32_t>(type));
    SavePreference("ToolSelectionHistory", types);
}

void LdDataManager::SaveFolderSelection() {
    // The full path is stored, which is why LoadFolderSelection accepts only an absolute one.
    SavePreference("LastSelectFolder", ReadingFolderPath);
}

void LdDataManager::SaveInCartsMode() {
    SavePreference("IsInCartsMode", InCartsMode);
}

void LdDataManager::SaveArchiveFolderExpand() {
    SavePreference("IsArchiveFolderExpand", IsArchiveFolderExpand);
}

void LdDataManager::SaveIsExtraCamBoundsOn() {
    SavePreference("ExtraCambounds", IsExtraCamBoundsOn);
}

void LdDataManager::SavePreferences() {
    // The destructor clears the flag even if a saver throws. Left set, it would keep later single
    // saves from ever being written.
    struct Deferred {
        Deferred() {
            gWriteDeferred = true;
            // Cleared for each batch, so a store from an earlier one cannot cause a write. The
            // destructor leaves it alone because it is read after the block.
            gStoredDeferred = false;
        }
        ~Deferred() { gWriteDeferred = false; }
    };
    {
        const Deferred deferred;
        SaveFolderFilterDict();
        SaveToolSelectionHistory();
        SaveFolderSelection();
        SaveInCartsMode();
        SaveArchiveFolderExpand();
        SaveIsExtraCamBoundsOn();
    }
    // The block above has to end first, so that deferring is over before the write. Six stored
    // keys cost one write here instead of six.
    if (!gStoredDeferred)
        return;
    if (auto file = Preferences())
        WritePreferences(*file);
}
