#pragma once
// One fuzz input for the level map's reader: the bytes as a folder's "Level Map.zmp", read, bound to
// its links, titled by the walk from the start and saved again. Shared by the libFuzzer target and the
// test that replays its corpus. A fault is what no input may cause: an exception, a node past the
// file's bounds, or a saved map that does not read back to the same bytes.

#include "Vesk.LD.Runtime/library/map/MdDataManager.h"
#include "Vesk.LD.Runtime/library/map/MdMapTitles.h"
#include "fuzz/RecordFuzz.h"

namespace zurifuzz {

inline RecordOutcome FuzzMapDataInput(std::string_view bytes, const std::filesystem::path& dataDir) {
    return detail::RunInEngine(dataDir, [&](RecordOutcome& outcome) {
        const std::filesystem::path folder = dataDir / LdDataManager::LEVELS_PATH / "Fuzz";
        detail::WriteFile(folder / "Level Map.zmp", bytes);
        LdDataManager::ReadFolder(folder.string());
        const auto map = MdDataManager::LoadMapData(LdDataManager::ReadingFolderPath);
        if (!map)
            return;
        if (map->mapLevelDataList.size() > MapLimits::kMaxNodes)
            outcome.Fail("more nodes than the bound were read");
        for (const auto& node : map->mapLevelDataList) {
            if (node->connectedLevelUIDs && node->connectedLevelUIDs->size() > MapLimits::kMaxLinks)
                outcome.Fail("more links than the bound were read");
            if (node->connectedLevelUIDs)
                for (const int32_t uid : std::vector<int32_t>(*node->connectedLevelUIDs))
                    node->ConnectLevel(map->GetData(uid));
        }
        MdMapTitles::UpdateDisplayTitles(map->mapLevelDataList, false);
        MdMapTitles::ReorderChain(map->mapLevelDataList);
        if (!MdDataManager::SaveMapData(*map)) {
            outcome.Fail("a map that was read could not be saved");
            return;
        }
        const std::string saved = detail::ReadFile(MdDataManager::MapFilePath(map->FolderPath()));
        const auto again = MdDataManager::LoadMapData(map->FolderPath());
        if (!again || !MdDataManager::SaveMapData(*again) ||
            detail::ReadFile(MdDataManager::MapFilePath(map->FolderPath())) != saved)
            outcome.Fail("the saved map does not read back to the same bytes");
    });
}

} // namespace zurifuzz
