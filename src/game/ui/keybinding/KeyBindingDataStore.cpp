/*
 * Stores the player's key bindings as numbered preset files and brings them back into the input
 * mapping. A load takes the preset's file if there is one, else the shipped JSON preset, which is
 * then saved so that later loads find a file. Saving works on a copy of the cached file that
 * Replace swaps in and writes, undoing the swap if the write fails. Controller events update
 * calibration, assignments and a leaving pad's maps along the way. CheckPlayerAssignments follows
 * a load or a newly connected pad and derives the confirm and back buttons and the vibration
 * targets from the resulting maps.
 */
#include "game/ui/keybinding/KeyBindingDataStore.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/input/ControllerAssignments.h"
#include "engine/input/InputMapping.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"
#include "game/services/VeskVibration.h"

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

using engine::Log;
using engine::input::Controller;
using engine::input::ControllerAssignments;
using engine::input::ControllerKind;
using engine::input::ControllerMap;
using engine::input::ElementAssignment;
using engine::input::InputMapping;
using engine::input::InputPlayer;
using engine::save::SaveFile;

::KeyBindingLayoutType KeyBindingDataStore::KeyBindingLayoutType = ::KeyBindingLayoutType::Unknown;
// True while the maps in use come from a shipped preset that has not been saved yet. Save reads it
// to decide whether the preset's pad maps for absent pads must be written too, and clears it
// afterwards.
bool KeyBindingDataStore::useResourceFolder = false;
const std::vector<std::string> KeyBindingDataStore::TOAST_DIRECTIONAL_JUMP_ACTIONS = {"Toast Jump Left",
                                                                                      "Toast Jump Right"};
const std::vector<std::string> KeyBindingDataStore::TOAST_JUMP_ACTIONS = {"Toast Jump", "Toast Jump Left",
                                                                          "Toast Jump Right"};
const std::vector<std::string> KeyBindingDataStore::KITTY_MOVE_ACTIONS = {"Move Left", "Move Right"};
// Keyed by a pad's hardware type GUID; CheckPlayerAssignments asks only whether the key is
// present.
const std::map<std::string, bool> KeyBindingDataStore::SHOULD_SWAP_A_B = {
    {"7bf3154b-9db8-4d52-950f-cd0eed8a5819", true},
    {"1fbdd13b-0795-4173-8a95-a2a75de9d204", true},
    {"521b808c-0248-4526-bc10-f1d16ee76bf1", true},
};
// Pads that swap them print confirm on the east button and back on the south one.
const std::map<std::string, int> KeyBindingDataStore::SWAP_ELEMENT_MAP = {
    {"UI Submit", SDL_CONTROLLER_BUTTON_B},
    {"UI Cancel", SDL_CONTROLLER_BUTTON_A},
};

namespace {

constexpr const char* kNoGuid = "00000000-0000-0000-0000-000000000000";

// The registration happens as a side effect of initialising this constant. It returns the two
// changeable statics to their starting values, so that nothing carries over from an earlier run.
const bool gResetRegistered = engine::StaticReset::Register([] {
    KeyBindingDataStore::KeyBindingLayoutType = ::KeyBindingLayoutType::Unknown;
    KeyBindingDataStore::useResourceFolder = false;
});

const char* MapTypeName(ControllerKind kind) {
    return kind == ControllerKind::Keyboard ? "KeyboardMap" : "JoystickMap";
}

// Only the haystack is lowered, so the needle must already be in lower case to be found.
bool Contains(std::string_view haystack, std::string_view needle) {
    std::string lower(haystack);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find(needle) != std::string::npos;
}

std::optional<std::string> ReadShipped(const std::filesystem::path& file, std::string& error) {
    std::string reason;
    auto text = engine::save::ReadFileOrReason(file, KeyBindingDataStore::kMaxPresetBytes, reason);
    if (!text)
        error = "the file cannot be read: " + reason;
    return text;
}

// The old maps go first, so that none of them survives beside the defaults. Loading calls this
// before it reads stored maps, which makes the defaults the fallback for whatever is missing or
// refused.
void ResetToDefaults(InputPlayer& player, Controller& controller) {
    player.RemoveControllerMaps(controller.type(), controller.id());
    player.AddDefaultMaps(controller);
}

} // namespace

std::string KeyBindingDataStore::GetFilePath(int presetNumber) {
    return fmt::format("{}/Keymap {}.bytes", FOLDER, presetNumber);
}

std::string KeyBindingDataStore::GetFilePath() {
    return GetFilePath(GameSettings::instance()->KeyBindingPreset);
}

// Only the last "bytes" in the path is replaced, so "Keymap 2.bytes" becomes "Keymap 2.kbbackup"
// even if a folder name contains the word. A path without it comes back unchanged.
std::string KeyBindingDataStore::GetBackupPath(const std::string& presetPath) {
    std::string backup = presetPath;
    if (auto at = backup.rfind("bytes"); at != std::string::npos)
        backup.replace(at, 5, "kbbackup");
    return backup;
}

std::filesystem::path KeyBindingDataStore::GetBuiltInPath(int presetNumber) {
    return engine::Resources::ContentPath(fmt::format("{}/Keymap {}.json", BUILT_IN_FOLDER, presetNumber));
}

bool KeyBindingDataStore::HasBuiltIn(int presetNumber) {
    std::error_code ec;
    // The range is tested before the disk is asked, and the error code keeps a failing file query
    // from throwing; it counts as no preset.
    return presetNumber >= 1 && presetNumber <= kBuiltInCount &&
           std::filesystem::is_regular_file(GetBuiltInPath(presetNumber), ec);
}

void KeyBindingDataStore::Install() {
    (void)instance();
}

void KeyBindingDataStore::ComponentInit() {
    InputMapping::Get().SetUserDataStore(this);
}

void KeyBindingDataStore::OnDestroy() {
    // The mapping may already be gone at shutdown, hence TryGet. The store takes itself out only
    // if it is still the registered one, so a successor is left in place.
    if (InputMapping* mapping = InputMapping::TryGet(); mapping && mapping->userDataStore() == this)
        mapping->SetUserDataStore(nullptr);
}

// ---- keys

std::string KeyBindingDataStore::PlayerKeyBase(const InputPlayer& player) const {
    // All player entries begin with this text. Reading and writing build their keys with the same
    // functions, and a key that does not match exactly counts as absent, so a change to any of
    // these formats makes the bindings in existing files invisible.
    return fmt::format("{}|playerName=Player{}", keyPrefix, player.id());
}

std::string KeyBindingDataStore::KeyboardMapKey(const InputPlayer& player, int categoryId,
                                                int layoutId) const {
    return fmt::format(
        "{}|dataType=ControllerTemplateMap|controllerMapType=KeyboardMap|categoryId={}|layoutId={}",
        PlayerKeyBase(player), categoryId, layoutId);
}

std::string KeyBindingDataStore::JoystickMapKey(const InputPlayer& player, bool isGamepad, int joystickIndex,
                                                int categoryId, int layoutId) const {
    // The pad is named by its position in the list of joysticks, not by its id or hardware:
    // whichever gamepad is in position 0 gets the map stored for position 0. Gamepads and other
    // joysticks use different data types, so their maps never share an entry.
    return fmt::format("{}|dataType={}|joystickIndex={}|categoryId={}|layoutId={}", PlayerKeyBase(player),
                       isGamepad ? "ControllerTemplateMap" : "GeneralControllerTemplateMap", joystickIndex,
                       categoryId, layoutId);
}

std::string KeyBindingDataStore::InputBehaviorKey(const InputPlayer& player, int behaviorId) const {
    return fmt::format("{}|dataType=InputBehavior|id={}", PlayerKeyBase(player), behaviorId);
}

std::string KeyBindingDataStore::KnownActionIdsKey(const InputPlayer& player, const Controller& controller,
                                                   int categoryId, int layoutId) const {
    std::string key =
        fmt::format("{}|dataType=ControllerMap_KnownActionIds|kv=2|controllerMapType={}|categoryId={}|"
                    "layoutId={}",
                    PlayerKeyBase(player), MapTypeName(controller.type()), categoryId, layoutId);
    // The list of known actions belongs to a kind of hardware, unlike the map itself, which
    // belongs to a position. A device whose GUID is kNoGuid is told apart by its name instead.
    if (controller.hardwareTypeGuid != kNoGuid)
        key += "|hardwareGuid=" + controller.hardwareTypeGuid;
    else
        key += "|hardwareIdentifier=" + controller.name();
    // Two pads of the same kind would otherwise produce the same key.
    if (controller.type() == ControllerKind::Joystick)
        key += fmt::format("|duplicate={}", DuplicateIndexOf(controller));
    return key;
}

std::string KeyBindingDataStore::CalibrationKey(const Controller& controller) const {
    // Calibration carries the hardware's name and GUID and no position, so it follows a pad that
    // returns in another place. It is also not tied to a player.
    return fmt::format("{}|dataType=CalibrationMap|controllerType={}|hardwareIdentifier={}|hardwareGuid={}",
                       keyPrefix, engine::input::ToString(controller.type()), controller.name(),
                       controller.hardwareTypeGuid);
}

std::string KeyBindingDataStore::AssignmentsKey() const {
    return keyPrefix + "_ControllerAssignments";
}

int KeyBindingDataStore::JoystickIndexOf(const Controller& pad) const {
    const auto& pads = InputMapping::Get().joysticks();
    auto it = std::find(pads.begin(), pads.end(), &pad);
    // The comparison is by address. A pad that is not in the list gives -1, which ReadMap treats
    // as having no stored map.
    return it == pads.end() ? -1 : int(it - pads.begin());
}

int KeyBindingDataStore::DuplicateIndexOf(const Controller& pad) const {
    // Counts the pads of the same GUID and name that come earlier in the list: for pads of kinds
    // A, B, A the results are 0, 0, 1.
    int duplicate = 0;
    for (const Controller* other : InputMapping::Get().joysticks()) {
        if (other == &pad)
            return duplicate;
        if (other->hardwareTypeGuid == pad.hardwareTypeGuid && other->name() == pad.name())
            ++duplicate;
    }
    return duplicate;
}

// ---- loading

void KeyBindingDataStore::Load() {
    if (!isEnabled) {
        Log::Warning("Key binding: the store is disabled; nothing is loaded");
        return;
    }
    // A preset folder that a link leads out of the data folder is neither read nor written.
    try {
        // Path errors raised while the preset is resolved end up here, so a bad folder costs the
        // load but not the game.
        LoadPreset();
    } catch (const engine::save::SavePathError& error) {
        Log::Error("Key binding: {}; the maps stay as they are", error.what());
    }
}

// Tries the sources in order: the preset's own file, the shipped preset of the same number, then
// preset 1. A file that fails to load is moved aside before anything is saved in its place. The
// settings are rewritten whenever the number in them has to change.
void KeyBindingDataStore::LoadPreset() {
    InputMapping& mapping = InputMapping::Get();
    if (!mapping.isReady())
        return;
    GameSettings& settings = *GameSettings::instance();
    int number = settings.KeyBindingPreset;
    // A number up to kBuiltInCount passes without a file, since a shipped preset can stand in for
    // it. A higher number is valid only if its file exists.
    if (number < 1 || (number > kBuiltInCount && !engine::save::FileExists(GetFilePath(number)))) {
        Log::Warning("Key binding: the settings name preset {}, which does not exist; preset 1 is used",
                     number);
        settings.KeyBindingPreset = number = 1;
        settings.SaveKeyBindingPreset();
    }
    std::string path = GetFilePath(number);
    const bool onDisk = engine::save::FileExists(path);
    const bool builtIn = HasBuiltIn(number);
    // The file wins over the shipped preset, because it holds the player's own changes.
    useResourceFolder = builtIn && !onDisk;
    bool loaded = useResourceFolder ? LoadBuiltIn(number) : LoadAll(path);
    // Saving at once turns the shipped preset into a file, so the next load goes through LoadAll.
    // useResourceFolder must still be set at this point, because Save uses it to add the maps for
    // pads that are not connected.
    if (loaded && useResourceFolder) {
        Save();
        return;
    }
    if (loaded)
        return;
    // This has to come before the Save below, which writes to the same path and would replace the
    // player's damaged file.
    if (onDisk)
        SetAside(path);
    if (builtIn) {
        useResourceFolder = true;
        if (LoadBuiltIn(number))
            Save();
        return;
    }
    // Reached only for a preset that has no shipped counterpart and whose file failed. Preset 1
    // becomes the chosen one in the settings, and is saved only if it came from the shipped copy.
    settings.KeyBindingPreset = 1;
    settings.SaveKeyBindingPreset();
    path = GetFilePath(1);
    useResourceFolder = !engine::save::FileExists(path) && HasBuiltIn(1);
    if ((useResourceFolder ? LoadBuiltIn(1) : LoadAll(path)) && useResourceFolder)
        Save();
}

void KeyBindingDataStore::SetAside(const std::string& path) {
    // The cached copy is dropped first, so that a later GetCache does not hand out contents that
    // belong to the file being moved.
    VeskSave::RemoveCache(path);
    try {
        const std::filesystem::path file = engine::save::ResolvePath(path);
        std::filesystem::path corrupt = file;
        // The ending is appended rather than exchanged: "Keymap 2.bytes" is kept as "Keymap
        // 2.bytes.corrupt".
        corrupt += ".corrupt";
        engine::save::RenameFileDurably(file, corrupt);
        Log::Warning("Key binding: \"{}\" cannot be loaded ({}); it is kept as \"{}.corrupt\"", path,
                     loadError_, path);
    } catch (const std::exception& error) {
        Log::Error("Key binding: \"{}\" cannot be loaded nor set aside: {}", path, error.what());
    }
}

// Returns false only when the file as a whole cannot be used, which makes LoadPreset set it aside.
// A bad entry inside a readable file is logged and skipped, and the load still counts as a
// success, so one broken map does not cost the player the others.
bool KeyBindingDataStore::LoadAll(const std::string& path) {
    std::shared_ptr<SaveFile> file;
    try {
        struct stat info {};
        const std::filesystem::path resolved = engine::save::ResolvePath(path);
        // lstat does not follow links, so a symbolic link is refused here just like a folder. A
        // missing file makes lstat fail and passes on to the cache.
        if (::lstat(resolved.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            loadError_ = "it is not a regular file";
            return false;
        }
        std::error_code ec;
        // The size is tested before the file is handed to the cache, so an oversized file is
        // refused without being parsed.
        if (std::filesystem::exists(resolved, ec) &&
            std::filesystem::file_size(resolved, ec) > kMaxPresetBytes) {
            loadError_ = "it is larger than 1 MiB";
            return false;
        }
        file = VeskSave::GetCache(path, false);
    } catch (const std::exception& error) {
        loadError_ = error.what();
        VeskSave::RemoveCache(path);
        return false;
    }
    if (!file)
        return false;
    // From here on the bindings come from the file, so pad maps remembered from a shipped preset
    // must not reach a later Save.
    builtInPadMaps_.clear();
    int layout = 1;
    try {
        if (file->KeyExists(LAYOUT_TYPE_KEY))
            layout = file->Load<int>(LAYOUT_TYPE_KEY, 1);
    } catch (const std::exception& error) {
        Log::Warning("Key binding: \"{}\", key \"{}\": {}", path, LAYOUT_TYPE_KEY, error.what());
    }
    // The value is cast to the enum below, so it is limited to 0 to 4 first; 7, for example,
    // becomes 1.
    if (layout < 0 || layout > 4) {
        Log::Warning("Key binding: \"{}\": layout type {} is unknown; 1 is used", path, layout);
        layout = 1;
    }
    KeyBindingLayoutType = ::KeyBindingLayoutType(layout);
    if (loadJoystickAssignments || loadKeyboardAssignments || loadMouseAssignments)
        LoadAssignments(*file);
    InputMapping& mapping = InputMapping::Get();
    LoadPlayerMaps(*file, mapping.GetPlayer(0));
    for (Controller* pad : mapping.joysticks()) {
        // Calibration is restored for the pads connected now; one that connects later gets its own
        // in OnControllerConnected.
        const std::string key = CalibrationKey(*pad);
        if (!file->KeyExists(key))
            continue;
        std::string error;
        try {
            if (!pad->LoadCalibrationMap(file->Load<std::string>(key, ""), error))
                Log::Warning("Key binding: \"{}\", key \"{}\": {}", path, key, error);
        } catch (const std::exception& e) {
            Log::Warning("Key binding: \"{}\", key \"{}\": {}", path, key, e.what());
        }
    }
    // This runs last because it inspects and partly rewrites the maps that were just loaded.
    CheckPlayerAssignments();
    return true;
}

void KeyBindingDataStore::LoadAssignments(SaveFile& file) {
    const std::string key = AssignmentsKey();
    std::string text;
    try {
        text = file.Load<std::string>(key, "");
    } catch (const std::exception& e) {
        Log::Warning("Key binding: \"{}\", key \"{}\": {}", file.settings().path, key, e.what());
        return;
    }
    if (text.empty())
        return;
    std::string error;
    auto record = ControllerAssignments::FromJson(text, error);
    if (!record) {
        Log::Warning("Key binding: \"{}\", key \"{}\": {}", file.settings().path, key, error);
        return;
    }
    InputMapping& mapping = InputMapping::Get();
    InputPlayer& player = mapping.GetPlayer(0);
    // Only the record of player 0 is applied; records under other ids are passed over. Each kind
    // of device follows its own load switch.
    for (const auto& saved : record->players) {
        if (saved.id != player.id())
            continue;
        if (loadKeyboardAssignments)
            player.hasKeyboard = saved.hasKeyboard;
        if (loadMouseAssignments)
            player.hasMouse = saved.hasMouse;
        // Player 0 holds every pad, so a matched pad is already where it was saved.
        if (loadJoystickAssignments)
            (void)ControllerAssignments::MatchJoysticks(saved.joysticks, mapping.joysticks(),
                                                        allowImpreciseJoystickAssignmentMatching);
    }
}

void KeyBindingDataStore::LoadPlayerMaps(SaveFile& file, InputPlayer& player) {
    InputMapping& mapping = InputMapping::Get();
    for (engine::input::InputBehavior& behavior : player.InputBehaviors()) {
        const std::string key = InputBehaviorKey(player, behavior.id);
        if (!file.KeyExists(key))
            continue;
        std::string error;
        std::optional<engine::input::InputBehavior> read;
        // The behaviour is parsed into a separate value and assigned only when it is complete and
        // carries the expected id, so a bad entry cannot leave the live one half changed.
        try {
            read = engine::input::InputBehavior::FromJson(file.Load<std::string>(key, ""), error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (read && read->id != behavior.id)
            error = "the behaviour is stored under another id";
        if (!read || !error.empty()) {
            Log::Warning("Key binding: \"{}\", key \"{}\": {}; the behaviour stays as it is",
                         file.settings().path, key, error);
            continue;
        }
        behavior = *read;
    }
    const int categories = int(player.catalog().categories().size());
    // The count starts afresh here and runs on through the keyboard and all pads, so
    // kMaxPresetBindings limits their sum and not a single map.
    bindingsRead_ = 0;
    // Defaults go in before the stored maps are read: where ReadMap returns false, the category
    // keeps its default bindings. Only layout 0 is read.
    ResetToDefaults(player, mapping.keyboard());
    for (int c = 0; c < categories; ++c)
        ReadMap(file, player, mapping.keyboard(), c, 0);
    for (Controller* pad : mapping.joysticks())
        ResetToDefaults(player, *pad);
    for (Controller* pad : mapping.joysticks())
        for (int c = 0; c < categories; ++c)
            ReadMap(file, player, *pad, c, 0);
}

// Replaces one category's map with the stored one and returns true only if it did so. On false the
// player's maps have not been touched, whatever the cause: no key, a pad outside the list,
// unreadable text or a failed check.
bool KeyBindingDataStore::ReadMap(SaveFile& file, InputPlayer& player, const Controller& controller,
                                  int categoryId, int layoutId) {
    std::string key;
    if (controller.type() == ControllerKind::Keyboard) {
        key = KeyboardMapKey(player, categoryId, layoutId);
    } else if (controller.type() == ControllerKind::Joystick) {
        const int index = JoystickIndexOf(controller);
        if (index < 0)
            return false;
        key = JoystickMapKey(player, controller.isGamepad, index, categoryId, layoutId);
    } else {
        return false;
    }
    const std::string& path = file.settings().path;
    if (!file.KeyExists(key))
        return false;
    std::string text;
    try {
        text = file.Load<std::string>(key, "");
    } catch (const std::exception& e) {
        Log::Warning("Key binding: \"{}\", key \"{}\": {}", path, key, e.what());
        return false;
    }
    const auto& catalog = player.catalog();
    std::string error;
    // The callback tells the parser which action ids the present catalogue knows.
    auto map = ControllerMap::FromJson(
        text, [&](int action) { return catalog.FindById(action) != nullptr; }, error);
    // The key alone is not trusted: the map's own category, layout and controller kind must agree
    // with it, since an edited file could hold a map under the wrong key.
    if (map && (map->categoryId != categoryId || map->layoutId != layoutId))
        error = "the map belongs to another category or layout";
    else if (map && controller.type() == ControllerKind::Keyboard &&
             map->controllerKind != ControllerKind::Keyboard)
        error = "the map is not a keyboard map";
    else if (map && controller.type() == ControllerKind::Joystick &&
             map->controllerKind != ControllerKind::Joystick)
        error = "the map is not a pad map";
    else if (map && controller.type() == ControllerKind::Joystick) {
        // Element ids count from 0, so a pad with 15 buttons accepts 0 to 14. A single id beyond
        // that refuses the whole map, and the default stands.
        for (const auto& e : map->elementMaps())
            if ((e.elementType == engine::input::ElementType::Button &&
                 e.elementIdentifierId >= controller.buttonCount()) ||
                (e.elementType == engine::input::ElementType::Axis &&
                 e.elementIdentifierId >= controller.axisCount()))
                error = "an element is out of range for this pad";
    }
    // A refused map is not added to the count. If the limit were 100 with 90 read, a map of 20
    // would be refused, yet a following one of 10 would still fit.
    if (map && error.empty() && bindingsRead_ + map->elementMaps().size() > kMaxPresetBindings)
        error = fmt::format("the preset holds more than {} bindings", kMaxPresetBindings);
    if (!map || !error.empty()) {
        Log::Warning("Key binding: \"{}\", key \"{}\": {}; the default map stands", path, key, error);
        return false;
    }
    bindingsRead_ += map->elementMaps().size();
    ControllerMap loaded = controller.type() == ControllerKind::Joystick
                               ? FromTemplateMap(*map, controller.id())
                               : std::move(*map);
    // The controller id in the file dates from an earlier session. The map was found by position,
    // so it takes the id of the device that is there now.
    loaded.controllerId = controller.id();
    // Whether the map is active follows the player's present state for the category and not the
    // saved flag, so a load cannot switch on a category that is off at the moment.
    loaded.enabled = player.MapsEnabled(catalog.categories()[size_t(categoryId)]);

    // Actions added since the map was saved get their default bindings where the element is free.
    const std::string knownKey = KnownActionIdsKey(player, controller, categoryId, layoutId);
    if (file.KeyExists(knownKey)) {
        // The list tells an action that is new from one the player has unbound. Suppose ids 1, 2
        // and 3 are stored and the defaults bind 1 to 4: action 4 gets its default, while an
        // unbound 2 stays unbound because it was already known.
        std::set<int> known;
        try {
            std::stringstream list(file.Load<std::string>(knownKey, ""));
            for (std::string item; std::getline(list, item, ',');)
                known.insert(std::stoi(item));
        } catch (const std::exception& e) {
            Log::Warning("Key binding: \"{}\", key \"{}\": {}", path, knownKey, e.what());
            // A list that breaks off halfway would make the remaining actions look new and bring
            // back bindings the player removed. Emptied, it adds nothing.
            known.clear();
        }
        if (!known.empty()) {
            for (const auto& defaults : catalog.defaults()) {
                if (defaults.kind != controller.type() || defaults.categoryId != categoryId)
                    continue;
                for (const ElementAssignment& binding : defaults.bindings) {
                    if (known.contains(binding.actionId))
                        continue;
                    // An element counts as taken only with the same modifier keys, so a key with a
                    // modifier does not block the plain key. The player's own binding wins over
                    // the default.
                    const bool taken = std::any_of(
                        loaded.elementMaps().begin(), loaded.elementMaps().end(), [&](const auto& e) {
                            return e.elementType == binding.elementType &&
                                   e.elementIdentifierId == binding.elementIdentifierId &&
                                   e.modifierKeys == binding.modifierKeys;
                        });
                    if (!taken)
                        loaded.ReplaceOrCreateElementMap(binding);
                }
            }
        }
    }
    player.AddControllerMap(std::move(loaded));
    return true;
}

// Reads and checks a shipped preset without touching any player, so both the loader and the
// content check can use it. Problems are collected for the caller to report. A damaged document or
// too many bindings yields no preset; a single bad entry is left out and the rest is kept.
std::optional<KeyBindingDataStore::BuiltInPreset>
KeyBindingDataStore::ReadBuiltIn(int presetNumber, const engine::input::ActionCatalog& catalog,
                                 std::vector<std::string>& problems) {
    const std::filesystem::path file = GetBuiltInPath(presetNumber);
    const std::string shown = file.filename().string();
    std::string error;
    auto text = ReadShipped(file, error);
    nlohmann::json doc;
    // Parsing with exceptions off yields a discarded value for broken JSON, which the next test
    // catches together with a wrong structure.
    if (text)
        doc = nlohmann::json::parse(*text, nullptr, false);
    if (!text || doc.is_discarded() || !doc.is_object() || !doc.contains("maps") || !doc["maps"].is_array()) {
        problems.push_back(shown + ": " + (text ? "not an object with a list of maps" : error));
        return std::nullopt;
    }
    BuiltInPreset preset;
    const auto& layout = doc.contains("layoutType") ? doc["layoutType"] : nlohmann::json(1);
    if (!layout.is_number_integer() || layout.get<int>() < 0 || layout.get<int>() > 4)
        problems.push_back(shown + ": \"layoutType\" is not a layout type 0 to 4; 1 is used");
    else
        preset.layoutType = layout.get<int>();
    std::size_t bindings = 0;
    for (const auto& entry : doc["maps"]) {
        // Entries are parsed one at a time, each wrapped in a list of its own, so that an error in
        // one does not reject its neighbours.
        auto parsed = catalog.ParseMaps(nlohmann::json::array({entry}).dump(), shown, error);
        if (!parsed) {
            problems.push_back(error);
            continue;
        }
        const engine::input::DefaultMap& d = parsed->front();
        if (d.kind != ControllerKind::Keyboard && d.kind != ControllerKind::Joystick) {
            problems.push_back(shown + ": only keyboard and pad maps belong in a preset");
            continue;
        }
        // -1 means that the entry names no position; LoadBuiltIn then applies the map to all
        // connected gamepads.
        int index = -1;
        if (entry.contains("joystickIndex")) {
            const auto& j = entry["joystickIndex"];
            if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 7) {
                problems.push_back(shown + ": \"joystickIndex\" is not a pad position 0 to 7");
                continue;
            }
            index = j.get<int>();
        }
        // The limit applies to the preset as a whole, and passing it drops the entire preset,
        // unlike in ReadMap, where only the map that passes it is refused.
        bindings += d.bindings.size();
        if (bindings > kMaxPresetBindings) {
            problems.push_back(fmt::format("{}: more than {} bindings", shown, kMaxPresetBindings));
            return std::nullopt;
        }
        ControllerMap map;
        map.controllerKind = d.kind;
        map.categoryId = d.categoryId;
        for (const ElementAssignment& binding : d.bindings)
            map.ReplaceOrCreateElementMap(binding);
        preset.maps.emplace_back(index, std::move(map));
    }
    return preset;
}

void KeyBindingDataStore::RegisterChecks() {
    // The check loads the catalogue from the content itself, so it needs no running input mapping.
    // The presets it reads are thrown away; only the problems count.
    engine::ContentCheck::Register("key binding presets", [](engine::ContentReport& report) {
        std::string error;
        auto catalog = engine::input::ActionCatalog::Load(
            engine::Resources::ContentPath(engine::input::ActionCatalog::kPath), error);
        if (!catalog)
            return;
        for (int n = 1; n <= kBuiltInCount; ++n) {
            std::vector<std::string> problems;
            ReadBuiltIn(n, *catalog, problems);
            for (const std::string& problem : problems)
                report.AddProblem(GetBuiltInPath(n).filename().string(), "maps", problem);
        }
    });
}

// The preset is read completely before the player's maps are reset, so a preset that cannot be
// read leaves the bindings as they were.
bool KeyBindingDataStore::LoadBuiltIn(int presetNumber) {
    InputMapping& mapping = InputMapping::Get();
    InputPlayer& player = mapping.GetPlayer(0);
    const auto& catalog = player.catalog();
    std::vector<std::string> problems;
    auto preset = ReadBuiltIn(presetNumber, catalog, problems);
    for (const std::string& problem : problems)
        Log::Warning("Key binding: the built-in preset {}; the default map stands", problem);
    if (!preset)
        return false;
    ResetToDefaults(player, mapping.keyboard());
    for (Controller* pad : mapping.joysticks())
        ResetToDefaults(player, *pad);
    builtInPadMaps_.clear();
    for (auto& [index, map] : preset->maps) {
        map.enabled = player.MapsEnabled(catalog.categories()[size_t(map.categoryId)]);
        if (map.controllerKind == ControllerKind::Keyboard) {
            player.AddControllerMap(map);
            continue;
        }
        // The pad maps are remembered as text besides being applied, because Save also stores them
        // for positions where no pad is connected yet.
        builtInPadMaps_.emplace_back(index, ToTemplateMap(map).ToJson());
        const auto& pads = mapping.joysticks();
        for (int j = 0; j < int(pads.size()); ++j)
            if ((index < 0 || index == j) && pads[size_t(j)]->isGamepad)
                player.AddControllerMap(FromTemplateMap(map, pads[size_t(j)]->id()));
    }
    KeyBindingLayoutType = ::KeyBindingLayoutType(preset->layoutType);
    CheckPlayerAssignments();
    return true;
}

// Reads behaviours and maps from the current preset's file only. Without a file nothing changes,
// and a shipped preset is not consulted here.
void KeyBindingDataStore::LoadPlayer(InputPlayer& player) {
    const std::string path = GetFilePath();
    if (!isEnabled || !engine::save::FileExists(path))
        return;
    try {
        if (auto file = VeskSave::GetCache(path, false))
            LoadPlayerMaps(*file, player);
    } catch (const std::exception& error) {
        Log::Warning("Key binding: \"{}\" cannot be read: {}", path, error.what());
    }
}

bool KeyBindingDataStore::LoadControllerMap(InputPlayer& player, const Controller& controller, int categoryId,
                                            int layoutId) {
    const std::string path = GetFilePath();
    // False covers a disabled store, a missing or unreadable file and a map that ReadMap refuses;
    // in all these cases the player's maps stay as they are.
    if (!isEnabled || !engine::save::FileExists(path))
        return false;
    try {
        auto file = VeskSave::GetCache(path, false);
        return file && ReadMap(*file, player, controller, categoryId, layoutId);
    } catch (const std::exception& error) {
        Log::Warning("Key binding: \"{}\" cannot be read: {}", path, error.what());
        return false;
    }
}

// ---- saving

void KeyBindingDataStore::Save() {
    if (!isEnabled) {
        Log::Warning("Key binding: the store is disabled; nothing is saved");
        return;
    }
    InputMapping& mapping = InputMapping::Get();
    if (!mapping.isReady())
        return;
    const std::string path = GetFilePath();
    std::shared_ptr<SaveFile> cached;
    try {
        cached = VeskSave::GetCache(path, false);
    } catch (const std::exception&) {
        VeskSave::RemoveCache(path);
    }
    // Working on a copy keeps the cache intact until Replace. Starting from the cached contents
    // preserves entries this call does not write, such as maps for pads that are not connected
    // now.
    SaveFile next = cached ? *cached : SaveFile::New(VeskSave::NewRawSettings(path));
    InputPlayer& player = mapping.GetPlayer(0);
    PutPlayer(next, player);
    // Fills in the shipped maps for the first two positions where no pad is connected. With one
    // pad connected, j takes only the value 1, and a map with index -1 or 1 is stored there; with
    // two or more, the loop adds nothing. A pad plugged in later can then find its map in the
    // file.
    if (useResourceFolder) {
        const int connected = int(mapping.joysticks().size());
        const int categories = int(player.catalog().categories().size());
        for (const auto& [index, text] : builtInPadMaps_) {
            std::string error;
            auto map = ControllerMap::FromJson(
                text, [](int) { return true; }, error);
            if (!map)
                continue;
            for (int j = connected; j < 2; ++j)
                if ((index < 0 || index == j) && map->categoryId < categories)
                    next.Save(JoystickMapKey(player, true, j, map->categoryId, map->layoutId), text);
        }
    }
    for (Controller* pad : mapping.joysticks())
        next.Save(CalibrationKey(*pad), pad->CalibrationMapToJson());
    if (loadJoystickAssignments || loadKeyboardAssignments || loadMouseAssignments)
        PutAssignments(next);
    next.Save(LAYOUT_TYPE_KEY, int(KeyBindingLayoutType));
    Replace(path, std::move(next));
    useResourceFolder = false;
}

// Swaps new contents into the shared cache object and writes them, returning whether the write
// succeeded. After a failed write the earlier contents go back, so the cache does not claim
// bindings that the disk lacks.
bool KeyBindingDataStore::Replace(const std::string& path, SaveFile next) {
    std::shared_ptr<SaveFile> cached;
    try {
        cached = VeskSave::GetCache(path, false);
    } catch (const std::exception&) {
        // A file that cannot be read has no contents worth keeping for this swap, so it is deleted
        // and the cache is asked for a new one.
        VeskSave::RemoveCache(path);
        VeskSave::DeleteFile(path);
        cached = VeskSave::GetCache(path, false);
    }
    if (!cached)
        return false;
    // The contents are exchanged inside the cached object, not the pointer, so others who hold the
    // same object see the change.
    SaveFile previous = *cached;
    *cached = std::move(next);
    if (VeskSave::SaveCache(*cached))
        return true;
    *cached = std::move(previous);
    Log::Error("Key binding: \"{}\" could not be written; the preset on disk is as it was", path);
    return false;
}

void KeyBindingDataStore::PutPlayer(SaveFile& file, InputPlayer& player) {
    InputMapping& mapping = InputMapping::Get();
    for (const engine::input::InputBehavior& behavior : player.InputBehaviors())
        file.Save(InputBehaviorKey(player, behavior.id), behavior.ToJson());
    for (ControllerMap* map : player.ControllerMaps(ControllerKind::Keyboard, mapping.keyboard().id()))
        PutMap(file, player, *map);
    for (Controller* pad : mapping.joysticks())
        PutJoystick(file, player, *pad);
}

void KeyBindingDataStore::PutJoystick(SaveFile& file, InputPlayer& player, const Controller& pad) {
    for (ControllerMap* map : player.ControllerMaps(ControllerKind::Joystick, pad.id()))
        PutMap(file, player, *map);
}

void KeyBindingDataStore::PutMap(SaveFile& file, InputPlayer& player, const ControllerMap& map) {
    InputMapping& mapping = InputMapping::Get();
    const Controller* controller = nullptr;
    std::string key;
    std::string text;
    if (map.controllerKind == ControllerKind::Keyboard) {
        controller = &mapping.keyboard();
        key = KeyboardMapKey(player, map.categoryId, map.layoutId);
        text = map.ToJson();
    } else if (map.controllerKind == ControllerKind::Joystick) {
        controller = mapping.GetJoystick(map.controllerId);
        // A map whose pad is no longer connected has no position to be stored under, so it is
        // skipped.
        if (!controller)
            return;
        key = JoystickMapKey(player, controller->isGamepad, JoystickIndexOf(*controller), map.categoryId,
                             map.layoutId);
        // A gamepad's map is stored in template form, independent of the device, because the
        // position may be filled by another gamepad at the next load.
        text = controller->isGamepad ? ToTemplateMap(map).ToJson() : map.ToJson();
    } else {
        return;
    }
    file.Save(key, text);
    // The list holds the ids of the whole catalogue, as in "1,2,3", not only those bound in this
    // map. That is how ReadMap can tell a deliberately unbound action from one added later.
    std::string ids;
    for (const auto& action : player.catalog().actions())
        ids += (ids.empty() ? "" : ",") + std::to_string(action.id);
    file.Save(KnownActionIdsKey(player, *controller, map.categoryId, map.layoutId), ids);
}

void KeyBindingDataStore::PutAssignments(SaveFile& file) {
    InputMapping& mapping = InputMapping::Get();
    const InputPlayer& player = mapping.GetPlayer(0);
    ControllerAssignments record;
    engine::input::AssignedPlayer saved;
    saved.id = player.id();
    saved.hasKeyboard = player.hasKeyboard;
    saved.hasMouse = player.hasMouse;
    // The order of the list is kept, and each pad is recorded with its instance GUID, name and id
    // for matching at the next load.
    for (const Controller* pad : mapping.joysticks())
        saved.joysticks.push_back({pad->instanceGuid, pad->name(), pad->id()});
    record.players.push_back(std::move(saved));
    file.Save(AssignmentsKey(), record.ToJson());
}

void KeyBindingDataStore::SaveAssignments() {
    const std::string path = GetFilePath();
    // With neither a file nor a cached copy there is no preset to amend, and a file holding
    // assignments alone is not created.
    if (!engine::save::FileExists(path) && !VeskSave::IsCached(path))
        return;
    try {
        auto cached = VeskSave::GetCache(path, false);
        if (!cached)
            return;
        // The copy takes along whatever SaveControllerMap or OnControllerPreDisconnect has put
        // into the cache, so those maps reach the disk with this write.
        SaveFile next = *cached;
        PutAssignments(next);
        Replace(path, std::move(next));
    } catch (const std::exception& error) {
        Log::Warning("Key binding: \"{}\" cannot be read: {}", path, error.what());
    }
}

// The preset is one file, so saving the player means saving everything.
void KeyBindingDataStore::SavePlayer(InputPlayer&) {
    Save();
}

void KeyBindingDataStore::SaveControllerMap(InputPlayer& player, const ControllerMap& map) {
    const std::string path = GetFilePath();
    try {
        // The map goes into the cached file only; it reaches the disk with the next Replace, from
        // Save or SaveAssignments.
        if (auto cached = VeskSave::GetCache(path, false))
            PutMap(*cached, player, map);
    } catch (const std::exception& error) {
        Log::Warning("Key binding: \"{}\" cannot be read: {}", path, error.what());
    }
}

// ---- controller changes

void KeyBindingDataStore::OnInitialize() {
    InputMapping& mapping = InputMapping::Get();
    if ((loadJoystickAssignments || loadKeyboardAssignments || loadMouseAssignments) &&
        !mapping.joysticks().empty())
        wasJoystickEverDetected = true;
}

// Restores the new pad's calibration from the preset and records the changed set of pads. It does
// not read the pad's maps.
void KeyBindingDataStore::OnControllerConnected(Controller& controller) {
    if (!isEnabled || controller.type() != ControllerKind::Joystick)
        return;
    const std::string path = GetFilePath();
    if (engine::save::FileExists(path)) {
        try {
            auto file = VeskSave::GetCache(path, false);
            const std::string key = CalibrationKey(controller);
            std::string error;
            if (file && file->KeyExists(key) &&
                !controller.LoadCalibrationMap(file->Load<std::string>(key, ""), error))
                Log::Warning("Key binding: \"{}\", key \"{}\": {}", path, key, error);
        } catch (const std::exception& error) {
            Log::Warning("Key binding: \"{}\" cannot be read: {}", path, error.what());
        }
    }
    if (loadJoystickAssignments)
        SaveAssignments();
    // The vibration targets depend on the number of pads and their bindings, so they are worked
    // out again now that a pad has been added.
    CheckPlayerAssignments();
    wasJoystickEverDetected = true;
}

// This must run while the pad is still listed, since PutMap needs the connected device to find its
// position. The maps go into the cache only; OnControllerDisconnected then writes them out through
// SaveAssignments.
void KeyBindingDataStore::OnControllerPreDisconnect(Controller& controller) {
    if (!isEnabled || controller.type() != ControllerKind::Joystick)
        return;
    InputMapping& mapping = InputMapping::Get();
    if (!mapping.isReady())
        return;
    const std::string path = GetFilePath();
    if (!engine::save::FileExists(path) && !VeskSave::IsCached(path))
        return;
    try {
        if (auto cached = VeskSave::GetCache(path, false))
            PutJoystick(*cached, mapping.GetPlayer(0), controller);
    } catch (const std::exception& error) {
        Log::Warning("Key binding: \"{}\" cannot be read: {}", path, error.what());
    }
}

void KeyBindingDataStore::OnControllerDisconnected(Controller&) {
    if (isEnabled && (loadJoystickAssignments || loadKeyboardAssignments || loadMouseAssignments))
        SaveAssignments();
}

// ---- after every load

void KeyBindingDataStore::CheckPlayerAssignments() {
    // Set before the early return, so the flag matches the layout even when no input mapping is
    // ready.
    VeskVibration::KeyBindingAllowVibration =
        KeyBindingLayoutType == ::KeyBindingLayoutType::SingleKeyboardAndController;
    InputMapping* mapping = InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return;
    InputPlayer& player = mapping->GetPlayer(0);
    const auto& catalog = player.catalog();
    const auto& pads = mapping->joysticks();

    for (Controller* pad : pads) {
        // A pad qualifies by its type GUID or by its name, which catches models that the table
        // does not list.
        if (!pad->isGamepad ||
            !(SHOULD_SWAP_A_B.contains(pad->hardwareTypeGuid) || Contains(pad->name(), "nintendo switch")))
            continue;
        for (const auto& [action, element] : SWAP_ELEMENT_MAP) {
            const auto* info = catalog.Find(action);
            if (!info)
                continue;
            for (ControllerMap* map : player.ControllerMaps(ControllerKind::Joystick, pad->id())) {
                // The matches are copied first, because the list holds pointers into the map, and
                // deleting or adding bindings in the loop could leave them dangling.
                std::vector<engine::input::ElementMap> bound;
                for (const auto* e : map->ElementMapsWithAction(info->id))
                    bound.push_back(*e);
                for (const auto& e : bound) {
                    map->DeleteElementMap(e.id);
                    ElementAssignment a;
                    a.actionId = e.actionId;
                    a.elementType = e.elementType;
                    // The target button is fixed and not derived from the old one, so running this
                    // again after another load or connection does not swap the buttons back.
                    a.elementIdentifierId = element;
                    a.keyCode = e.keyCode;
                    a.axisRange = e.axisRange;
                    a.axisContribution = e.axisContribution;
                    map->ReplaceOrCreateElementMap(a);
                }
            }
        }
    }

    // Our input layer knows no DualSense extension, so no pad takes trigger effects.
    VeskVibration::HaveDualSenseVibration = false;
    VeskVibration::DualSenseTriggerEffectJoystickId = -1;

    // Both ids are cleared before the early return, so a pad chosen earlier does not linger; -1
    // stands for no pad.
    VeskVibration::KittyJoystickId = -1;
    VeskVibration::ToastJoystickId = -1;
    // A single pad is considered under any layout, several only under DuoController. Otherwise
    // neither id is set.
    if (pads.empty() || (pads.size() > 1 && KeyBindingLayoutType != ::KeyBindingLayoutType::DuoController))
        return;
    auto bindsAny = [&](const Controller& pad, const std::vector<std::string>& actions) {
        for (const std::string& name : actions)
            if (const auto* info = catalog.Find(name);
                info && !player.ElementMapsWithAction(pad, info->id).empty())
                return true;
        return false;
    };
    // The first pad that binds a matching action wins for each role. If the first of two pads
    // binds "Move Left" and the second "Toast Jump", each role gets its own pad; a single pad that
    // binds both takes both.
    for (Controller* pad : pads) {
        if (VeskVibration::KittyJoystickId == -1 && bindsAny(*pad, KITTY_MOVE_ACTIONS))
            VeskVibration::KittyJoystickId = pad->id();
        if (VeskVibration::ToastJoystickId == -1 && bindsAny(*pad, TOAST_JUMP_ACTIONS))
            VeskVibration::ToastJoystickId = pad->id();
    }
}
