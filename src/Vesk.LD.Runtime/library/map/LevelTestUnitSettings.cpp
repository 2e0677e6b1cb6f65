/*
 * Loads the test texts per unit kind from a JSON content file and writes them out for a level. A
 * loader registered with the resource system reads the file and hands its text to Parse, which
 * fills entries and then calls Init to index them. Lookups go through that index, so Init has to
 * run again after entries change.
 */
#include "Vesk.LD.Runtime/library/map/LevelTestUnitSettings.h"

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>

namespace {

std::shared_ptr<LevelTestUnitSettings> ReadContentFile() {
    const auto file = engine::Resources::ContentPath(LevelTestUnitSettings::kContentFile);
    const auto text = engine::Resources::ReadContentText(LevelTestUnitSettings::kContentFile);
    if (!text) {
        engine::Log::Warning("The level test settings \"{0}\" cannot be read", file.string());
        return nullptr;
    }
    return LevelTestUnitSettings::Parse(*text, file.string());
}

// The comma expression registers the loader during static initialization and yields true as the
// constant's value.
const bool kRegistered = (engine::Resources::Register<LevelTestUnitSettings>(
                              LevelTestUnitSettings::kResourcePath, ReadContentFile),
                          true);

} // namespace

std::shared_ptr<LevelTestUnitSettings> LevelTestUnitSettings::ReadFromDisk() {
    (void)kRegistered;
    if (!engine::Resources::Exists(kResourcePath))
        return nullptr;
    return engine::Resources::Load<LevelTestUnitSettings>(kResourcePath);
}

std::shared_ptr<LevelTestUnitSettings> LevelTestUnitSettings::Parse(std::string_view json,
                                                                    const std::string& label) {
    // Filled locally and returned only at the end, so a failure halfway gives null and never a
    // partial list.
    auto settings = std::make_shared<LevelTestUnitSettings>();
    try {
        const auto doc = nlohmann::json::parse(json.begin(), json.end());
        std::set<UnitType> seen;
        for (const auto& item : doc.at("entries")) {
            const std::string name = item.at("unitType").get<std::string>();
            const auto value = EnumInfoOf(UnitType::None).ValueOf(name);
            if (!value) {
                engine::Log::Error("The level test settings \"{0}\" name an unknown kind \"{1}\"", label,
                                   name);
                return nullptr;
            }
            const auto type = static_cast<UnitType>(*value);
            // Checked before testRawString is read, so a repeated entry that lacks this member
            // does not fail the file.
            if (!seen.insert(type).second) {
                engine::Log::Warning(
                    "The level test settings \"{0}\" list \"{1}\" twice; the first entry holds", label, name);
                continue;
            }
            settings->entries.push_back({type, item.at("testRawString").get<std::string>()});
        }
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error("The level test settings \"{0}\" are damaged: {1}", label, error.what());
        return nullptr;
    }
    settings->Init();
    return settings;
}

void LevelTestUnitSettings::Init() {
    dict_.clear();
    // Stores positions in entries, not copies. try_emplace keeps the first: kinds A, B, A give A
    // to 0 and B to 1.
    for (size_t i = 0; i < entries.size(); ++i)
        dict_.try_emplace(entries[i].unitType, i);
}

// On a miss text is left untouched, so callers must look at the result before using it.
bool LevelTestUnitSettings::TryGetTestRawString(UnitType type, std::string& text) const {
    const auto found = dict_.find(type);
    if (found == dict_.end())
        return false;
    text = entries[found->second].testRawString;
    return true;
}

void LevelTestUnitSettings::AppendLevelTest(std::string& text, const std::string& mapKey,
                                            const std::string& title, const LevelData& level) const {
    int cameraAreas = 0;
    for (const auto& record : level.unitDataList)
        cameraAreas += record.type == UnitType::CameraBounds ? 1 : 0;
    text += '\n';
    text += fmt::format(TEST_LEVEL_FORMAT, mapKey, title);
    text += '\n';
    text += fmt::format(TEST_CAMERABOUNDS, cameraAreas);
    text += '\n';
    std::set<UnitType> listed;
    std::string entry;
    // Records of kinds A, B, A with texts for both give A's text, then B's. A kind without a text
    // is not added to listed and is simply looked up again at its next record.
    for (const auto& record : level.unitDataList)
        if (listed.count(record.type) == 0 && TryGetTestRawString(record.type, entry)) {
            listed.insert(record.type);
            text += entry;
            text += '\n';
        }
}
