/*
 * Reads and writes the one map file of a level folder. Every read goes through ReadMap, which
 * sorts the outcome into missing, read or refused; LoadMapData remembers refused files in a set
 * shared for the whole run, and SaveMapData looks there before it replaces a file. The set is
 * keyed by the path string MapFilePath builds, so load and save have to name the folder alike.
 */
#include "Vesk.LD.Runtime/library/map/MdDataManager.h"

#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/FileOperations.h"
#include "engine/save/FolderTree.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"

#include <fmt/format.h>

#include <filesystem>
#include <set>

namespace {

using engine::save::SaveFile;
using engine::save::SaveReadError;
using engine::save::SaveSettings;

// Files found unreadable in this run: the first save over one keeps a copy of it.
std::set<std::string>& Unreadable() {
    static std::set<std::string> files;
    return files;
}

enum class ReadResult { Missing, Read, Refused };

// Turns whatever happens to the file into one of three results, so callers need no try block for
// damaged data. Missing means there is nothing to keep, while Refused means a file is there but
// holds no usable map. With report false the same checks run without logging, for callers that
// only ask. out is to be used only after Read.
ReadResult ReadMap(const std::string& file, std::optional<MapData>& out, bool report) {
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return ReadResult::Missing;
    try {
        const auto bytes = engine::save::ReadFileLimited(file, SaveFile::kMaxFileSize, file);
        if (!bytes)
            return ReadResult::Missing;
        const SaveFile save = SaveFile::FromBytes(*bytes, SaveSettings::Raw(file));
        if (!save.KeyExists(MdDataManager::MAP_DATA)) {
            if (report)
                engine::Log::Error("The level map \"{0}\" holds no \"{1}\"; a new map is made instead", file,
                                   MdDataManager::MAP_DATA);
            return ReadResult::Refused;
        }
        // The stored type tag is compared before the load, so a value of another type under the
        // right key is refused with a message that names the type found.
        if (save.TagOf(MdDataManager::MAP_DATA) != engine::save::SaveRecord<MapData>::tag) {
            if (report)
                engine::Log::Error("The level map \"{0}\" holds a {1} as \"{2}\"; a new map is made instead",
                                   file, save.TagOf(MdDataManager::MAP_DATA), MdDataManager::MAP_DATA);
            return ReadResult::Refused;
        }
        out = save.Load<std::optional<MapData>>(MdDataManager::MAP_DATA, std::nullopt);
        return out ? ReadResult::Read : ReadResult::Refused;
    } catch (const std::exception& failure) {
        if (report)
            engine::Log::Error("The level map \"{0}\" cannot be read; a new map is made instead: {1}", file,
                               failure.what());
        return ReadResult::Refused;
    }
}

} // namespace

std::string MdDataManager::MapFilePath(const std::string& folderPath) {
    return fmt::format(MAP_DATA_PATH, folderPath);
}

// Refuses an empty folder path, one without a short path, and one in the resource folder before
// touching the disk. Exceptions from the later steps are logged and come back as false.
bool MdDataManager::SaveMapData(const MapData& map) {
    const std::string shortPath = LdDataManager::FullToShortPath(map.FolderPath());
    if (map.FolderPath().empty() || shortPath.empty() || LdDataManager::IsShortPathInResFolder(shortPath)) {
        engine::Log::Error("Saving the level map refused: \"{0}\" is not a folder of the level library",
                           map.FolderPath());
        return false;
    }
    const std::string file = MapFilePath(map.FolderPath());
    try {
        const SaveSettings settings = SaveSettings::Raw(engine::save::CheckWritableTarget(file).string());
        // Comes after the target check, so if that check throws, the file stays marked and a later
        // save can still make the copy. It must come before the write below, which replaces the
        // content to be kept. Erasing the mark means later saves do not copy the new, readable map
        // over the backup.
        if (Unreadable().erase(file) > 0 && engine::save::CreateBackup(file))
            engine::Log::Warning("The unreadable level map is kept as \"{0}.bak\"", file);
        SaveFile save = SaveFile::New(settings);
        if (!save.Save(MAP_DATA, map))
            return false;
        save.Sync();
        return true;
    } catch (const std::exception& failure) {
        engine::Log::Error("Saving the level map \"{0}\" failed: {1}", file, failure.what());
        return false;
    }
}

bool MdDataManager::HaveMapData(const std::string& folderPath) {
    std::optional<MapData> map;
    return !folderPath.empty() && ReadMap(MapFilePath(folderPath), map, false) == ReadResult::Read;
}

std::shared_ptr<MapData> MdDataManager::LoadMapData(const std::string& folderPath) {
    if (folderPath.empty())
        return nullptr;
    const std::string file = MapFilePath(folderPath);
    std::optional<MapData> map;
    const ReadResult result = ReadMap(file, map, true);
    // Only a refused file is marked; a missing one has nothing to back up.
    if (result == ReadResult::Refused)
        Unreadable().insert(file);
    if (result != ReadResult::Read)
        return nullptr;
    auto loaded = std::make_shared<MapData>(std::move(*map));
    loaded->UpdateDict();
    // SaveMapData derives its target from the map's folder path, so a loaded map has to carry the
    // folder it came from.
    loaded->SetFolderPath(folderPath);
    return loaded;
}

// Takes the first node with the uid. A map key "ch1" and a title "Intro" give "ch1_Intro"; without
// a map key the result is "_Intro".
std::string MdDataManager::GetLevelDialogPrefix(const std::string& folderPath, int32_t levelUid) {
    std::optional<MapData> map;
    if (folderPath.empty() || ReadMap(MapFilePath(folderPath), map, false) != ReadResult::Read)
        return {};
    for (const auto& node : map->mapLevelDataList)
        if (node && node->uid == levelUid)
            return fmt::format(DIALOG_PREFIX_FORMAT, map->mapKey.value_or(std::string()),
                               node->DisplayTitle());
    return {};
}
