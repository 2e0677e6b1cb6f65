#pragma once
// The game's store of key bindings, installed as the input layer's user-data store: one preset file
// per preset number below "Key Binding Presets/" holding player 0's keyboard and pad maps, the
// controller assignments, the pads' calibrations and the preset's layout type. The six built-in
// presets are read from the shipped content until their first use copies them into the data folder.
// After every load it derives the pads' roles for haptics and swaps confirm and back on pads that
// place them the other way round.

#include "DrumelRunTime/AutoSingleton.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/UserDataStore.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {
class ActionCatalog;
class Controller;
class ControllerMap;
class InputPlayer;
} // namespace engine::input
namespace engine::save {
class SaveFile;
}

enum class KeyBindingLayoutType {
    Unknown = 0,
    SingleKeyboardAndController = 1,
    DuoKeyboardAndController = 2,
    DuoKeyboard = 3,
    DuoController = 4,
};

enum class KeyBindingPreset {
    SingleKeyboardArrowAndController = 1,
    SingleKeyboardWASDAndController = 2,
    DuoKeyboardAndController1 = 3,
    DuoKeyboardAndController2 = 4,
    DuoKeyboard = 5,
    DuoController = 6,
};

class KeyBindingDataStore : public AutoSingleton<KeyBindingDataStore>, public engine::input::UserDataStore {
public:
    static constexpr std::string_view FullName = "KeyBindingDataStore";
    static constexpr const char* FOLDER = "Key Binding Presets";
    static constexpr const char* BUILT_IN_FOLDER = "input/presets";
    static constexpr const char* LAYOUT_TYPE_KEY = "Key Binding Layout Type";
    static constexpr int kBuiltInCount = 6;
    // A preset file beyond this is damage, not bindings.
    static constexpr std::uintmax_t kMaxPresetBytes = std::uintmax_t(1) << 20;
    // The shipped presets hold under a hundred; a preset past this many bindings in all its maps is
    // damage too, and its maps past the count keep their defaults.
    static constexpr std::size_t kMaxPresetBindings = 1024;

    bool isEnabled = true;
    bool loadDataOnStart = true;
    bool loadJoystickAssignments = true;
    bool loadKeyboardAssignments = true;
    bool loadMouseAssignments = true;
    std::string keyPrefix = "Vesk Keymap";
    bool allowImpreciseJoystickAssignmentMatching = true;
    bool deferredJoystickAssignmentLoadPending = false;
    bool wasJoystickEverDetected = false;

    // Set when a preset is loaded; Unknown until then, which the prompts read as one keyboard.
    static ::KeyBindingLayoutType KeyBindingLayoutType;
    // The current preset is read from its built-in copy (set by Load, cleared by Save).
    static bool useResourceFolder;
    static const std::vector<std::string> TOAST_DIRECTIONAL_JUMP_ACTIONS;
    static const std::vector<std::string> TOAST_JUMP_ACTIONS;
    static const std::vector<std::string> KITTY_MOVE_ACTIONS;
    static const std::map<std::string, bool> SHOULD_SWAP_A_B;
    // The action and the pad button it belongs on where confirm and back are swapped.
    static const std::map<std::string, int> SWAP_ELEMENT_MAP;

    // "Key Binding Presets/Keymap {n}.bytes"; without a number, the current preset's.
    static std::string GetFilePath(int presetNumber);
    static std::string GetFilePath();
    // The preset file's backup: "bytes" becomes "kbbackup".
    static std::string GetBackupPath(const std::string& presetPath);
    // The shipped copy of built-in preset n.
    static std::filesystem::path GetBuiltInPath(int presetNumber);
    static bool HasBuiltIn(int presetNumber);

    // The vibration switch, the confirm/back swap, the DualSense state and the pads' roles, from the
    // loaded bindings.
    static void CheckPlayerAssignments();

    // A built-in preset as shipped: its layout type and its maps, pad maps with the pad position they
    // are for (-1: every pad). Every map that does not read is listed in `problems` and left out.
    struct BuiltInPreset {
        int layoutType = 1;
        std::vector<std::pair<int, engine::input::ControllerMap>> maps;
    };
    static std::optional<BuiltInPreset> ReadBuiltIn(int presetNumber,
                                                    const engine::input::ActionCatalog& catalog,
                                                    std::vector<std::string>& problems);
    // Reads built-in preset n and puts its maps and layout in force; one that does not read leaves
    // the maps in force as they were.
    bool LoadBuiltIn(int presetNumber);
    // The content check of the six built-in presets.
    static void RegisterChecks();

    // Makes the store and hands it to the input layer, which loads the current preset at once.
    static void Install();

    void ComponentInit() override;
    void OnDestroy() override;

    // The input layer's user-data store.
    void OnInitialize() override;
    void OnControllerConnected(engine::input::Controller& controller) override;
    void OnControllerPreDisconnect(engine::input::Controller& controller) override;
    void OnControllerDisconnected(engine::input::Controller& controller) override;
    void Save() override;
    void Load() override;
    void SavePlayer(engine::input::InputPlayer& player) override;
    void LoadPlayer(engine::input::InputPlayer& player) override;
    void SaveControllerMap(engine::input::InputPlayer& player,
                           const engine::input::ControllerMap& map) override;
    bool LoadControllerMap(engine::input::InputPlayer& player, const engine::input::Controller& controller,
                           int categoryId, int layoutId) override;

    // The keys of a preset file, as the store writes them.
    std::string PlayerKeyBase(const engine::input::InputPlayer& player) const;
    std::string KeyboardMapKey(const engine::input::InputPlayer& player, int categoryId, int layoutId) const;
    std::string JoystickMapKey(const engine::input::InputPlayer& player, bool isGamepad, int joystickIndex,
                               int categoryId, int layoutId) const;
    std::string KnownActionIdsKey(const engine::input::InputPlayer& player,
                                  const engine::input::Controller& controller, int categoryId,
                                  int layoutId) const;
    std::string InputBehaviorKey(const engine::input::InputPlayer& player, int behaviorId) const;
    std::string CalibrationKey(const engine::input::Controller& controller) const;
    std::string AssignmentsKey() const;

private:
    bool LoadAll(const std::string& path);
    void LoadPlayerMaps(engine::save::SaveFile& file, engine::input::InputPlayer& player);
    bool ReadMap(engine::save::SaveFile& file, engine::input::InputPlayer& player,
                 const engine::input::Controller& controller, int categoryId, int layoutId);
    void LoadAssignments(engine::save::SaveFile& file);
    void PutPlayer(engine::save::SaveFile& file, engine::input::InputPlayer& player);
    void PutJoystick(engine::save::SaveFile& file, engine::input::InputPlayer& player,
                     const engine::input::Controller& pad);
    void PutMap(engine::save::SaveFile& file, engine::input::InputPlayer& player,
                const engine::input::ControllerMap& map);
    void PutAssignments(engine::save::SaveFile& file);
    // Writes the whole file from `next`; a failed write keeps the file on disk and in the cache.
    bool Replace(const std::string& path, engine::save::SaveFile next);
    void SaveAssignments();
    // Moves a preset file that cannot be loaded aside as "<file>.corrupt", replacing an older one.
    void SetAside(const std::string& path);
    int JoystickIndexOf(const engine::input::Controller& pad) const;
    int DuplicateIndexOf(const engine::input::Controller& pad) const;

    // Pad maps of the last built-in read by pad position (-1: every pad), in the text form of
    // template maps, so that its first save also keeps the maps of pads not connected yet.
    std::vector<std::pair<int, std::string>> builtInPadMaps_;
    // Load's work, once the store is known to be enabled; throws SavePathError for a refused path.
    void LoadPreset();
    // Why the last preset file could not be read at all.
    std::string loadError_;
    // Bindings taken from the preset being loaded, against kMaxPresetBindings.
    std::size_t bindingsRead_ = 0;
};
