#pragma once
// The editor's dialog side of its screens, shared by the editor, the level library and the map
// designer: the registry of dialog styles by key, the opening of the confirm or the text dialog by
// key (`LDEvent.ShowGeneralDialog`: key, optional default text, optional title), the openers of its
// own text dialogs, and the routing of submitted texts to their owners' events. Keys compare exactly;
// an unknown key opens nothing and reports nothing, and a submitted text with a key not routed here
// is its owner's to hear. The selection the player had when a dialog opened comes back when it closes.
//
// Senders pass texts as std::string and optional texts as std::optional<std::string> (or leave them
// out): `Show` sends the event in that form.

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class ContentReport;
class GameObject;
} // namespace engine
class LdConfirmDialog;
class LdInputManager;
class LdTextInputDialog;
class MdUnit;
class Unit;

class LdDialogManager : public engine::EventListener {
public:
    static constexpr const char* LEVEL_SAVE_DIALOG = "Ld Level Save";
    static constexpr const char* LEVEL_RENAME_DIALOG = "Ld Level Rename";
    static constexpr const char* LEVEL_MERGE_DIALOG = "Ld Level Merge";
    static constexpr const char* MD_LEVEL_RENAME_DIALOG = "Md Level Rename";
    static constexpr const char* MD_EDIT_MAP_KEY_DIALOG = "Md Edit Map Key";
    static constexpr const char* UNIT_PROPERTY_DIALOG = "Unit property edit";

    // Every dialog key of the system with its kind (true: the text dialog).
    struct KeyKind {
        const char* key;
        bool haveInput;
    };
    static const std::vector<KeyKind>& SystemKeys();

    std::map<std::string, LdDialogStyle> dialogStyleDict;
    engine::Ref<LdTextInputDialog> textInputDialog;
    engine::Ref<LdConfirmDialog> confirmDialog;
    // The property the text dialog edits, on `selectUnit`.
    std::string textInputKey;
    // The unit whose property is edited; the unit menu's handling sets it too.
    engine::Ref<Unit> selectUnit;
    engine::Ref<engine::GameObject> lastEventSelectedGO;

    // Reads the shipped styles, unless a registry was given before.
    void Awake() override;

    // Sends `LDEvent.ShowGeneralDialog` in the argument form the handler reads.
    static void Show(const engine::Object* sender, const std::string& key,
                     const std::optional<std::string>& defaultText = std::nullopt,
                     const std::optional<std::string>& title = std::nullopt);

    void OnShowGeneralDialog(std::string key, std::optional<std::string> defaultText,
                             std::optional<std::string> title);
    void OnTextInputSubmit(std::string key, std::optional<std::string> oldText, std::string newText);
    void OnTextInputDialogEnable();
    void OnLevelRename(std::string currentName);
    void OnMdEditMapKey(std::string currentKey);
    // Asks for a map node's new level name, starting from its current one; nothing for no node.
    void OnMdRenameUnit(MdUnit* unit);
    // Entry `index` of the selected unit's text properties; nothing without a selected unit or entry.
    void ShowUnitPropertyInputDialog(int index);
    void ManualShowUnitPropertyInputDialog(Unit* unit, int index);

    // The content check of the shipped styles ("dialog styles"): unreadable files, two files with one
    // key, a known key shipped as the other kind, and a known key without a file.
    static void RegisterChecks();
    static void CheckStyles(const std::filesystem::path& folder, engine::ContentReport& report);

protected:
    const engine::ListenerTable& Listeners() const override;
};

// The two dialogs, modal over the editor canvas (inactive until asked), and their manager.
LdDialogManager* BuildLdDialogs(engine::GameObject* canvas, LdInputManager* input);
