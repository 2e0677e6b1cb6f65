/*
 * Reads world map settings from JSON assets and answers lookups of their level nodes. Static
 * initialisation registers a parser for the whole settings folder, and Parse then turns the text
 * of an asset into a shared setting, using ReadNode for each entry of the node list. A problem in
 * any part throws inside Parse, which logs it and gives up the whole asset, so a caller gets a
 * complete setting or none.
 */
#include "game/services/LevelMapSetting.h"

#include "engine/core/StaticReset.h"
#include "game/services/SettingsAsset.h"

#include <stdexcept>

namespace {

// The comma runs the registration first and then stores the result of hooking the same function
// into the static reset, so a reset puts the shipped folder back.
const bool kRegistered =
    (LevelMapSetting::RegisterShipped(), engine::StaticReset::Register(&LevelMapSetting::RegisterShipped));

LevelMapNodeSetting ReadNode(const nlohmann::json& item) {
    // Throwing here rejects the whole asset, not just this node, because Parse catches outside its
    // loop.
    if (!item.is_object())
        throw std::runtime_error("a node setting is not an object");
    LevelMapNodeSetting node;
    SettingsAsset::Field(item, "name", node.name);
    SettingsAsset::Field(item, "scene", node.scene);
    SettingsAsset::Field(item, "startLoadSequenceOnly", node.startLoadSequenceOnly);
    SettingsAsset::Field(item, "isMain", node.isMain);
    SettingsAsset::Field(item, "hasHidden", node.hasHidden);
    SettingsAsset::Field(item, "useDirectScene", node.useDirectScene);
    SettingsAsset::Field(item, "nextLevelName", node.nextLevelName);
    SettingsAsset::Field(item, "unlockNodeNames", node.unlockNodeNames);
    return node;
}

} // namespace

// A linear scan in authored order, so with duplicate names the earlier node wins. The pointer
// refers into nodeSettings and dangles once that vector is replaced or reallocated.
const LevelMapNodeSetting* LevelMapSetting::GetNode(std::string_view levelName) const {
    if (!nodeSettings)
        return nullptr;
    for (const LevelMapNodeSetting& node : *nodeSettings)
        if (node.name == levelName)
            return &node;
    return nullptr;
}

bool LevelMapSetting::ContainsLevel(std::string_view levelName) const {
    return !levelName.empty() && GetNode(levelName) != nullptr;
}

std::shared_ptr<LevelMapSetting> LevelMapSetting::Create(const std::string& /*name*/) {
    (void)kRegistered;
    return nullptr;
}

std::shared_ptr<LevelMapSetting> LevelMapSetting::Parse(std::string_view text, const std::string& label) {
    auto doc = SettingsAsset::ParseObject(text, label);
    if (!doc)
        return nullptr;
    auto setting = std::make_shared<LevelMapSetting>();
    try {
        SettingsAsset::Field(*doc, "worldKey", setting->worldKey);
        SettingsAsset::Field(*doc, "worldKeyNext", setting->worldKeyNext);
        SettingsAsset::Field(*doc, "mapScene", setting->mapScene);
        // A missing or null list leaves nodeSettings unset, while an empty array sets it to an
        // empty vector. Any other type makes get_ref throw, which ends in the catch below.
        if (auto it = doc->find("nodeSettings"); it != doc->end() && !it->is_null()) {
            std::vector<LevelMapNodeSetting> nodes;
            for (const nlohmann::json& item : it->get_ref<const nlohmann::json::array_t&>())
                nodes.push_back(ReadNode(item));
            setting->nodeSettings = std::move(nodes);
        }
    } catch (const std::exception& error) {
        engine::Log::Error("Settings asset \"{}\" does not fit a level map setting: {}", label, error.what());
        return nullptr;
    }
    return setting;
}

void LevelMapSetting::RegisterShipped() {
    // The old registration of the folder goes first, so that calling this again replaces the
    // entries instead of adding to them.
    engine::Resources::UnregisterFolder(kFolder);
    SettingsAsset::RegisterFolder<LevelMapSetting>(
        kFolder,
        [](const std::string&) -> SettingsAsset::Parser<LevelMapSetting> { return &LevelMapSetting::Parse; });
}
