/*
 * Turns the JSON unit catalogue into lookup tables and answers the static queries from them.
 * Static initialisation ties the resource path to a reader, so ReadFromDisk reaches Parse through
 * the resource system. InitSingleton reads that asset, checks it, fills a fresh Tables and moves
 * it into the one shared instance as its last step. Until a build succeeds, and again after a
 * static reset, the lookups work on empty tables and give their defaults.
 */
#include "Vesk.LD.Runtime/model/UnitSettings.h"

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "Vesk.LD.Runtime/model/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// Holds what the lookups read in one value, so a rebuild can be prepared aside and put in place
// with a single move.
struct Tables {
    std::unordered_map<UnitType, LdUnitPrefabEntry> prefabDict;
    std::unordered_map<UnitType, LdUnitType2ToolEntry> unit2toolDict;
    // Keyed by GetUnitTypeThemeKey: PosGate (1025) in theme 3 is 10253. Several keys may share one
    // sprite.
    std::unordered_map<int, std::shared_ptr<engine::Sprite>> unitSpriteDict;
    std::unordered_map<UnitLayer, int> unitLayerOrderDict;
    // Keyed by layer, not by kind; GetCollision goes from kind to layer to mask.
    std::unordered_map<UnitLayer, UnitLayerMask> layerCollisionDict;
    std::unordered_set<UnitType> triggerSourceSet;
    std::unordered_set<UnitType> triggerTargetSet;
    std::vector<LdQuickActionEntry> quickActionList;
    std::vector<ToolOrderEntry> toolOrderList;
    std::vector<ToolCatalogueEntry> toolCatalogueList;
};

// A function-local static is built on first use, so a registrar can be added during another file's
// static initialisation. It lives outside Tables, which is why a reset does not lose it.
std::vector<UnitSettings::TemplateRegistrar>& Registrars() {
    static std::vector<UnitSettings::TemplateRegistrar> registrars;
    return registrars;
}

Tables& Current() {
    static Tables tables;
    return tables;
}

// An unreadable file is only a warning here; damaged content is reported as an error by Parse.
// Both give null.
std::shared_ptr<UnitSettings> ReadContentFile() {
    const auto file = engine::Resources::ContentPath(UnitSettings::kContentFile);
    const auto text = engine::Resources::ReadContentText(UnitSettings::kContentFile);
    if (!text) {
        engine::Log::Warning("The unit catalogue \"{}\" cannot be read", file.string());
        return nullptr;
    }
    return UnitSettings::Parse(*text, file.string());
}

// Runs at static initialisation and again on each reset, so the registrations it makes must bear
// repeating.
void RegisterAsset() {
    UnitTemplates::RegisterAll();
    engine::Resources::Register<UnitSettings>(UnitSettings::kResourcePath, ReadContentFile);
}

// The comma operator makes the first registration before the reset callback is installed. The
// callback empties the tables and registers again but does not rebuild, so lookups give defaults
// until InitSingleton runs again.
const bool kRegistered = (RegisterAsset(), engine::StaticReset::Register([] {
                              Current() = Tables{};
                              RegisterAsset();
                          }));

// A reading failure that names the entry; caught by Parse.
struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// E{} only selects the enum's name table; its value is not used. "PosGate" read as a UnitType
// gives 1025, while a number or an unknown name throws BadEntry.
template <engine::NamedEnum E>
E ReadName(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string())
        throw BadEntry(fmt::format("{}: expected a name of {}", where, EnumInfoOf(E{}).name));
    const auto name = value.get<std::string>();
    const std::optional<int32_t> found = EnumInfoOf(E{}).ValueOf(name);
    if (!found)
        throw BadEntry(fmt::format("{}: unknown {} \"{}\"", where, EnumInfoOf(E{}).name, name));
    return static_cast<E>(*found);
}

// A mask is a list of layer names (or All, Movable, None), or one such name.
UnitLayerMask ReadMask(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array())
        return ReadName<UnitLayerMask>(value, where);
    // Names are combined by OR, so repeats change nothing and an empty list gives None.
    UnitLayerMask mask = UnitLayerMask::None;
    for (const auto& item : value)
        mask = mask | ReadName<UnitLayerMask>(item, where);
    return mask;
}

// The returned reference points into the given object, which must outlive it. The object test
// comes first so that a bare value is reported as a missing key.
const nlohmann::json& Member(const nlohmann::json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key))
        throw BadEntry(fmt::format("{}: \"{}\" is missing", where, key));
    return object.at(key);
}

// An absent list is read as empty, but a present one that is not an array throws. Each item is
// passed with its position, such as "toolList[3]", which the error messages use.
template <class F>
void ForEachEntry(const nlohmann::json& doc, const char* list, F&& read) {
    if (!doc.contains(list))
        return;
    const auto& items = doc.at(list);
    if (!items.is_array())
        throw BadEntry(fmt::format("{}: expected a list", list));
    for (std::size_t i = 0; i < items.size(); ++i)
        read(items[i], fmt::format("{}[{}]", list, i));
}

// A missing key gives empty text, whereas a key holding null or a number is an error.
std::string ReadText(const nlohmann::json& object, const char* key, const std::string& where) {
    if (!object.contains(key))
        return {};
    const auto& value = object.at(key);
    if (!value.is_string())
        throw BadEntry(fmt::format("{}: \"{}\" must be text", where, key));
    return value.get<std::string>();
}

// The kind an entry of the editor's lists names; a name the catalogue does not know leaves only that
// entry out, with one error naming it, since the rest of the catalogue is still sound.
std::optional<UnitType> ReadEditorKind(const nlohmann::json& item, const std::string& where,
                                       const std::string& label, UnitSettings& asset) {
    const nlohmann::json& value = Member(item, "type", where);
    if (value.is_string())
        if (!EnumInfoOf(UnitType{}).ValueOf(value.get<std::string>())) {
            // The entry is recorded as well as logged, and returning without a throw lets the list
            // go on to its next item.
            asset.leftOutEntries.push_back(fmt::format("{} \"{}\"", where, value.get<std::string>()));
            engine::Log::Error(
                "The unit catalogue \"{}\": {}: unknown UnitType \"{}\"; the entry is left out", label, where,
                value.get<std::string>());
            return std::nullopt;
        }
    // Reached with a known name or a non-text value; the latter throws here and so rejects the
    // whole catalogue.
    return ReadName<UnitType>(value, where);
}

} // namespace

// Looks in the current tables on each call, so the result is null until they are built with an
// icon for the type.
std::shared_ptr<engine::Sprite> LdUnitType2ToolEntry::sprite() const {
    return UnitSettings::GetSprite(type, 0);
}

std::shared_ptr<engine::Sprite> ToolOrderEntry::sprite() const {
    return UnitSettings::GetSprite(type, 0);
}

std::shared_ptr<UnitSettings> UnitSettings::ReadFromDisk() {
    (void)kRegistered;
    if (!engine::Resources::Exists(kResourcePath))
        return nullptr;
    return engine::Resources::Load<UnitSettings>(kResourcePath);
}

// Works in two stages: the text becomes a JSON document, then each list is read into a new asset.
// Lists may be absent, and repeated keys are accepted here; InitSingleton is what rejects them.
std::shared_ptr<UnitSettings> UnitSettings::Parse(std::string_view json, const std::string& label) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& error) {
        // A number out of range is not a syntax error to the parser, but the file is damaged all the same.
        engine::Log::Error("The unit catalogue \"{}\" is damaged: {}", label, error.what());
        return nullptr;
    }
    auto asset = std::make_shared<UnitSettings>();
    // Only BadEntry is caught below, so the readers test a value's kind before converting it; a
    // JSON type error would leave Parse as an exception.
    try {
        if (!doc.is_object())
            throw BadEntry("the catalogue must be an object");
        // This list uses ReadName directly, so an unknown kind here rejects the whole catalogue
        // instead of leaving one entry out.
        ForEachEntry(doc, "prefabList", [&](const nlohmann::json& item, const std::string& where) {
            LdUnitPrefabEntry entry;
            entry.type = ReadName<UnitType>(Member(item, "type", where), where);
            entry.prefab = ReadText(item, "prefab", where);
            // Optional keys that are absent keep the struct's defaults, here the Base layer and
            // the None mask.
            if (item.contains("layer"))
                entry.layer = ReadName<UnitLayer>(item.at("layer"), where);
            if (item.contains("unitLayerMask"))
                entry.unitLayerMask = ReadMask(item.at("unitLayerMask"), where);
            asset->prefabList.push_back(std::move(entry));
        });
        ForEachEntry(doc, "toolList", [&](const nlohmann::json& item, const std::string& where) {
            LdUnitType2ToolEntry entry;
            const std::optional<UnitType> kind = ReadEditorKind(item, where, label, *asset);
            if (!kind)
                return;
            entry.type = *kind;
            if (item.contains("toolType"))
                entry.toolType = ReadName<ToolType>(item.at("toolType"), where);
            if (item.contains("isDraggable")) {
                if (!item.at("isDraggable").is_boolean())
                    throw BadEntry(fmt::format("{}: \"isDraggable\" must be true or false", where));
                entry.isDraggable = item.at("isDraggable").get<bool>();
            }
            asset->toolList.push_back(entry);
        });
        ForEachEntry(doc, "toolOrderList", [&](const nlohmann::json& item, const std::string& where) {
            if (const std::optional<UnitType> kind = ReadEditorKind(item, where, label, *asset))
                asset->toolOrderList.push_back(ToolOrderEntry{*kind});
        });
        ForEachEntry(doc, "toolCatalogueList", [&](const nlohmann::json& item, const std::string& where) {
            ToolCatalogueEntry page;
            page.title = ReadText(item, "title", where);
            if (item.contains("data"))
                ForEachEntry(item, "data", [&](const nlohmann::json& order, const std::string& at) {
                    // The joined position reads like "toolCatalogueList[1].data[0]".
                    if (const std::optional<UnitType> kind =
                            ReadEditorKind(order, where + "." + at, label, *asset))
                        page.data.push_back(ToolOrderEntry{*kind});
                });
            // The page is added even when all its entries were left out, so page indices stay
            // those of the file, which UnitRegister reports.
            asset->toolCatalogueList.push_back(std::move(page));
        });
        ForEachEntry(doc, "unitLayerOrderList", [&](const nlohmann::json& item, const std::string& where) {
            // Items are bare layer names, not objects, and their order in the file carries the
            // meaning.
            asset->unitLayerOrderList.push_back(ReadName<UnitLayer>(item, where));
        });
        ForEachEntry(doc, "unitCollisionList", [&](const nlohmann::json& item, const std::string& where) {
            LdUnitLayer2Mask row;
            row.layer = ReadName<UnitLayer>(Member(item, "layer", where), where);
            row.mask = ReadMask(Member(item, "mask", where), where);
            asset->unitCollisionList.push_back(row);
        });
        ForEachEntry(doc, "quickActionList", [&](const nlohmann::json& item, const std::string& where) {
            asset->quickActionList.push_back({ReadText(item, "key", where), ReadText(item, "title", where)});
        });
    } catch (const BadEntry& error) {
        engine::Log::Error("The unit catalogue \"{}\" is not loaded: {}", label, error.what());
        // The partly filled asset is dropped, so a caller gets a complete catalogue or none.
        return nullptr;
    }
    return asset;
}

// Only stores the function; it runs at the next RegisterTemplates. Null and already stored
// pointers are ignored.
void UnitSettings::AddTemplateRegistrar(TemplateRegistrar registrar) {
    auto& registrars = Registrars();
    if (registrar && std::find(registrars.begin(), registrars.end(), registrar) == registrars.end())
        registrars.push_back(registrar);
}

// A registrar must not add a new one from inside its call, since growing the vector would
// invalidate this loop.
void UnitSettings::RegisterTemplates() {
    for (TemplateRegistrar registrar : Registrars())
        registrar();
}

// Registrars come first because the entries below look templates up by path. Each early return
// happens before the final move, so a failure anywhere leaves the current tables untouched.
void UnitSettings::InitSingleton() {
    RegisterTemplates();
    const std::shared_ptr<UnitSettings> asset = ReadFromDisk();
    if (!asset)
        return;

    Tables built;
    auto repeated = [](const char* list, const std::string& key) {
        engine::Log::Error("The unit catalogue lists {} twice in {}; the catalogue keeps its tables", key,
                           list);
    };
    for (const LdUnitPrefabEntry& source : asset->prefabList) {
        // Works on a copy, so the resolved template goes into the table and the asset's own list
        // stays as read.
        LdUnitPrefabEntry entry = source;
        // A kind with an empty path is kept with a null template, so its layer can still be looked
        // up.
        if (!entry.prefab.empty()) {
            if (engine::Resources::Exists(entry.prefab))
                entry.prefabTemplate = engine::Template::Load(entry.prefab);
            // Covers both a path that does not exist and a load that returned null.
            if (!entry.prefabTemplate) {
                engine::Log::Error(
                    "The unit catalogue's entry {} names the template \"{}\", which does not exist; "
                    "the catalogue keeps its tables",
                    UnitTypeExtensions::GetName(entry.type), entry.prefab);
                return;
            }
        }
        // emplace does not overwrite, so a false second means the kind was already listed.
        if (!built.prefabDict.emplace(entry.type, entry).second)
            return repeated("prefabList", UnitTypeExtensions::GetName(entry.type));
    }
    built.quickActionList = asset->quickActionList;
    built.toolOrderList = asset->toolOrderList;
    built.toolCatalogueList = asset->toolCatalogueList;
    for (const LdUnitType2ToolEntry& entry : asset->toolList)
        if (!built.unit2toolDict.emplace(entry.type, entry).second)
            return repeated("toolList", UnitTypeExtensions::GetName(entry.type));
    const int layerCount = static_cast<int>(asset->unitLayerOrderList.size());
    // Earlier layers get higher numbers: with three layers the first gets 2, the next 1 and the
    // last 0.
    for (int i = 0; i < layerCount; ++i) {
        const UnitLayer layer = asset->unitLayerOrderList[i];
        if (!built.unitLayerOrderDict.emplace(layer, layerCount - 1 - i).second)
            return repeated("unitLayerOrderList", UnitLayerExtensions::GetName(layer));
    }
    for (const LdUnitLayer2Mask& row : asset->unitCollisionList)
        if (!built.layerCollisionDict.emplace(row.layer, row.mask).second)
            return repeated("unitCollisionList", UnitLayerExtensions::GetName(row.layer));

    // Icons: theme 0 under type * 10, then each palette's theme number t under type * 10 + t, falling
    // back to the theme-0 icon. The tile theme settings must be initialised before this runs.
    const auto sprites = engine::Resources::LoadAll<engine::Sprite>(kIconAtlasPath);
    // Without sprites this whole block is skipped, the theme number checks included, and GetSprite
    // then gives null for each kind.
    if (!sprites.empty()) {
        auto findSprite = [&](const std::string& name) -> std::shared_ptr<engine::Sprite> {
            for (const auto& sprite : sprites)
                if (sprite && sprite->name == name)
                    return sprite;
            return nullptr;
        };
        // Theme-0 icons have to be stored first, because the theme pass below falls back to them.
        // Only kinds in the tool list get icons.
        for (const LdUnitType2ToolEntry& entry : asset->toolList)
            if (auto sprite = findSprite(GetUnitTypeThemeName(entry.type, 0)))
                built.unitSpriteDict[GetUnitTypeThemeKey(entry.type, 0)] = sprite;
        std::unordered_set<int32_t> themeNumbers;
        for (const TilesThemeEntry& theme : TilesThemeSetting::paletteArray) {
            // Numbers outside 1..9 would land on another type's keys.
            if (theme.number < 1 || theme.number > 9) {
                engine::Log::Error("The tile theme {} has the number {}, outside 1 to 9; the catalogue keeps "
                                   "its tables",
                                   theme.key, theme.number);
                return;
            }
            // Two themes with one number would write the same keys, the later replacing the
            // earlier.
            if (!themeNumbers.insert(theme.number).second)
                return repeated("the tile theme numbers", std::to_string(theme.number));
            for (const LdUnitType2ToolEntry& entry : asset->toolList) {
                const UnitType type = entry.type;
                const int key = GetUnitTypeThemeKey(type, theme.number);
                // A sprite named for the theme is preferred, such as "PosGate_3". A kind with
                // neither that nor a theme-0 icon gets no key.
                if (auto sprite = findSprite(GetUnitTypeThemeName(type, theme.number)))
                    built.unitSpriteDict[key] = sprite;
                else if (auto it = built.unitSpriteDict.find(GetUnitTypeThemeKey(type, 0));
                         it != built.unitSpriteDict.end())
                    built.unitSpriteDict[key] = it->second;
            }
        }
    }
    // A template's roles are its components: each is built once under an inactive holder, so that
    // none of its components wakes, and removed again.
    engine::GameObject* holder = nullptr;
    for (const auto& [type, entry] : built.prefabDict) {
        if (!entry.prefabTemplate)
            continue;
        // The holder is made only once a template needs it, and is switched off before the first
        // probe is placed under it; the other order would let components wake.
        if (!holder) {
            holder = engine::GameObject::Create("~Unit Catalogue Probe");
            holder->SetActive(false);
        }
        engine::GameObject* probe = engine::Instantiate(*entry.prefabTemplate, holder->transform());
        // A template may have both roles, so the two searches are independent, and a component on
        // a child object counts too.
        if (probe->GetComponentInChildren<ITriggerSourceUnit>(true))
            built.triggerSourceSet.insert(type);
        if (probe->GetComponentInChildren<ITriggerTargetUnit>(true))
            built.triggerTargetSet.insert(type);
    }
    // The probes are not removed one by one; they go with their holder.
    if (holder)
        engine::DestroyImmediate(holder);

    // The only place where built tables become visible to the lookups.
    Current() = std::move(built);
}

// A kind outside the catalogue counts as being on the Base layer.
UnitLayer UnitSettings::GetLayer(UnitType type) {
    const auto& dict = Current().prefabDict;
    auto it = dict.find(type);
    return it == dict.end() ? UnitLayer::Base : it->second.layer;
}

// Takes two steps, kind to layer and layer to row. When either is not listed the answer is All, so
// a missing row means colliding with everything.
UnitLayerMask UnitSettings::GetCollision(UnitType type) {
    const auto& dict = Current().prefabDict;
    auto it = dict.find(type);
    if (it == dict.end())
        return UnitLayerMask::All;
    const auto& rows = Current().layerCollisionDict;
    auto row = rows.find(it->second.layer);
    return row == rows.end() ? UnitLayerMask::All : row->second;
}

// Null for an unknown kind and also for a listed kind without a template.
std::shared_ptr<engine::Template> UnitSettings::GetPrefab(UnitType type) {
    const auto& dict = Current().prefabDict;
    auto it = dict.find(type);
    return it == dict.end() ? nullptr : it->second.prefabTemplate;
}

ToolType UnitSettings::GetToolType(UnitType type) {
    return GetToolEntry(type).toolType;
}

// Being in the tool list is what makes a kind pickable, even when its tool type is None.
bool UnitSettings::GetUnitPickable(UnitType type) {
    return Current().unit2toolDict.count(type) != 0;
}

bool UnitSettings::IsToolDraggable(UnitType type) {
    return GetToolEntry(type).isDraggable;
}

// Returns a copy. An unlisted kind gives a default entry whose type is None rather than the kind
// asked for, with no tool and no dragging.
LdUnitType2ToolEntry UnitSettings::GetToolEntry(UnitType type) {
    const auto& dict = Current().unit2toolDict;
    auto it = dict.find(type);
    return it == dict.end() ? LdUnitType2ToolEntry{} : it->second;
}

// An unlisted layer gives 0, the same as the last listed layer.
int UnitSettings::GetUnitLayerOrder(UnitLayer layer) {
    const auto& dict = Current().unitLayerOrderDict;
    auto it = dict.find(layer);
    return it == dict.end() ? 0 : it->second;
}

// Tries the theme's key, then theme 0, then gives null. The index should be within 0 to 9, since
// each kind has ten keys.
std::shared_ptr<engine::Sprite> UnitSettings::GetSprite(UnitType type, int themeIndex) {
    const auto& dict = Current().unitSpriteDict;
    if (auto it = dict.find(GetUnitTypeThemeKey(type, themeIndex)); it != dict.end())
        return it->second;
    if (auto it = dict.find(GetUnitTypeThemeKey(type, 0)); it != dict.end())
        return it->second;
    return nullptr;
}

// Builds the name that atlas sprites are matched by, such as "Wall_0"; renaming an enumerator
// therefore changes the icon it finds.
std::string UnitSettings::GetUnitTypeThemeName(UnitType type, int themeIndex) {
    return fmt::format("{0}_{1}", UnitTypeExtensions::GetName(type), themeIndex);
}

// Answers from the roles found by probing, so a kind without a template is false.
bool UnitSettings::IsTriggerSource(UnitType type) {
    return Current().triggerSourceSet.count(type) != 0;
}

bool UnitSettings::IsTriggerTarget(UnitType type) {
    return Current().triggerTargetSet.count(type) != 0;
}

// This and the two list getters below refer into the live tables; a later build or reset replaces
// the elements, so keep no iterators across one.
const std::vector<LdQuickActionEntry>& UnitSettings::QuickActionList() {
    return Current().quickActionList;
}

const std::vector<ToolOrderEntry>& UnitSettings::ToolOrderList() {
    return Current().toolOrderList;
}

const std::vector<ToolCatalogueEntry>& UnitSettings::ToolCatalogueList() {
    return Current().toolCatalogueList;
}
