/*
 * Walks the opened folder's level list backwards, gathers the distinct unit kinds of each level
 * that can be read, and builds one text from them that is both logged and returned.
 */
#include "Vesk.LD.Runtime/library/LdFolderAnalyzer.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/Log.h"

#include <set>

std::string LdFolderAnalyzer::Analyze() {
    std::string report;
    const std::vector<std::string> names = LdDataManager::levelNameList;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        report += *it + '\n';
        if (LdDataManager::IsLevelDataExist(*it))
            if (const auto level = LdDataManager::GetLevelData(*it)) {
                // A set lists a kind once however many units share it, ordered by its number and
                // not by its place in the level.
                std::set<int32_t> types;
                for (const UnitData& record : level->unitDataList)
                    if (!UnitTypeExtensions::IsPlayer(record.type) && record.type != UnitType::Wall &&
                        record.type != UnitType::Platform && record.type != UnitType::CameraBounds)
                        types.insert(static_cast<int32_t>(record.type));
                for (int32_t type : types)
                    report += "- " + UnitTypeExtensions::GetName(static_cast<UnitType>(type)) + '\n';
            }
        report += '\n';
    }
    engine::Log::Info("{0}", report);
    return report;
}
