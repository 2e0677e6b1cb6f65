#pragma once
// The unit catalogue: for every unit kind its template, grid layer and editor tool, plus the tool bar's
// order and pages, the layer order, the layer collisions and the quick actions. The asset comes from
// "Misc/Unit Settings"; `InitSingleton` builds the class-level tables every lookup reads.

#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitType.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
struct Sprite;
struct Template;
} // namespace engine

struct LdUnitPrefabEntry {
    UnitType type = UnitType::None;
    // The template's resource path; empty for a kind without a template yet.
    std::string prefab;
    UnitLayer layer = UnitLayer::Base;
    UnitLayerMask unitLayerMask = UnitLayerMask::None;
    // Resolved from `prefab` when the tables are built.
    std::shared_ptr<engine::Template> prefabTemplate;
};

struct LdUnitType2ToolEntry {
    UnitType type = UnitType::None;
    ToolType toolType = ToolType::None;
    bool isDraggable = false;
    // The theme-0 icon of the type.
    std::shared_ptr<engine::Sprite> sprite() const;
};

struct ToolOrderEntry {
    UnitType type = UnitType::None;
    std::shared_ptr<engine::Sprite> sprite() const;
};

struct ToolCatalogueEntry {
    std::string title;
    std::vector<ToolOrderEntry> data;
};

struct LdUnitLayer2Mask {
    UnitLayer layer = UnitLayer::None;
    UnitLayerMask mask = UnitLayerMask::None;
};

struct LdQuickActionEntry {
    std::string key;
    std::string title;
};

struct UnitSettings {
    static constexpr const char* kResourcePath = "Misc/Unit Settings";
    static constexpr const char* kContentFile = "settings/Misc/Unit Settings.json";
    static constexpr const char* kIconAtlasPath = "Misc/ToolIcons";

    std::vector<LdUnitPrefabEntry> prefabList;
    std::vector<LdUnitType2ToolEntry> toolList;
    std::vector<ToolOrderEntry> toolOrderList;
    std::vector<ToolCatalogueEntry> toolCatalogueList;
    std::vector<UnitLayer> unitLayerOrderList;
    std::vector<LdUnitLayer2Mask> unitCollisionList;
    std::vector<LdQuickActionEntry> quickActionList;
    // The entries of the editor's lists the reading left out for naming an unknown kind ("toolList[3]
    // \"Gadget\""), for the content check.
    std::vector<std::string> leftOutEntries;

    // The asset from its resource path; none when it is missing or damaged (with one log line).
    static std::shared_ptr<UnitSettings> ReadFromDisk();
    // Reads the file form; a damaged file, an unknown type or layer name gives none and one error
    // naming the entry. `label` names the source in messages.
    static std::shared_ptr<UnitSettings> Parse(std::string_view json, const std::string& label);
    // Builds the tables aside and swaps them in; without an asset, or on a repeated key or a template
    // path without a template, the tables stay as they were (with one error naming list and key).
    // The template registrars run first.
    static void InitSingleton();

    // Code outside the level model that owns templates the catalogue names (the game's gadgets)
    // installs its registrar here; each registrar is kept once and survives engine resets.
    using TemplateRegistrar = void (*)();
    static void AddTemplateRegistrar(TemplateRegistrar registrar);
    // Runs every registrar, as InitSingleton does first; needs no running engine.
    static void RegisterTemplates();

    static UnitLayer GetLayer(UnitType type);
    static UnitLayerMask GetCollision(UnitType type);
    static std::shared_ptr<engine::Template> GetPrefab(UnitType type);
    static ToolType GetToolType(UnitType type);
    static bool GetUnitPickable(UnitType type);
    static bool IsToolDraggable(UnitType type);
    static LdUnitType2ToolEntry GetToolEntry(UnitType type);
    static UnitLayerMask GetSelectLayerMask(UnitType) { return UnitLayerMask::All; }
    static int GetUnitLayerOrder(UnitLayer layer);
    static std::shared_ptr<engine::Sprite> GetSprite(UnitType type, int themeIndex);
    static std::string GetUnitTypeThemeName(UnitType type, int themeIndex);
    static int GetUnitTypeThemeKey(UnitType type, int themeIndex) {
        return static_cast<int>(type) * 10 + themeIndex;
    }
    static bool IsTriggerSource(UnitType type);
    static bool IsTriggerTarget(UnitType type);

    static const std::vector<LdQuickActionEntry>& QuickActionList();
    static const std::vector<ToolOrderEntry>& ToolOrderList();
    static const std::vector<ToolCatalogueEntry>& ToolCatalogueList();
};
