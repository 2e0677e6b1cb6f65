#pragma once
// The settings' key-binding page: the preset in use (picked from the presets offered, copied into a
// custom preset), two columns of cells, one per bindable control, the reset and slow-motion cells
// below them, save, and the input layer's own control-mapper screen. Clicking a cell listens, after
// 0.1 s, for the next key or button of the edited column's controller for 2 s, one mapper per action
// behind the cell; the press becomes the binding, a time-out clears it. All bindings are input
// player 0's, kept in preset files by the key-binding store.

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"
#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/input/InputMapper.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/keybinding/KeyBindingDataStore.h"

#include "engine/core/Template.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class KeyBindingCell;
class KeyBindingPresetListPanel;
class ZuriConfirmDialog;

class KeyBindingPanel : public engine::EventListener {
public:
    static constexpr const char* DIR_PRE = "D-";
    static constexpr const char* DIRTY_MARK = "*";
    static constexpr const char* AND_FORMAT = "{}  {}";
    static constexpr const char* NAV_CONTROLLER_1 = "Controller 1";
    static constexpr const char* NAV_CONTROLLER_2 = "Controller 2";
    static constexpr const char* NAV_PRESET = "Preset";
    static constexpr const char* NAV_SAVE = "Save";
    static constexpr const char* OPERATION_DELETE = "Delete";
    static constexpr const char* OPERATION_COPY = "Copy";
    static constexpr const char* OPERATION_RESET = "Reset";
    // Smallest custom preset number; larger numbers than this many digits are no preset file of ours.
    static constexpr int kFirstCustom = 7;
    static constexpr int kMaxPresetDigits = 6;
    // Between the click and the listening, and between its end and the menu input coming back.
    static constexpr float kListenDelay = 0.1f;
    static constexpr float kPopSeconds = 0.2f;

    std::vector<engine::Ref<KeyBindingCell>> cells;
    // Where the edited column's tab starts its pop.
    float startScale = 0.8f;
    // The cells' two columns, in navigation order; the reset and slow-motion cells sit below them.
    std::vector<engine::Ref<engine::ui::Selectable>> cellColumn1;
    std::vector<engine::Ref<engine::ui::Selectable>> cellColumn2;
    engine::Ref<engine::ui::Selectable> resetCell;
    engine::Ref<engine::ui::Selectable> slowMotionCell;
    // The left column's controls, left neighbours of the first cell column.
    engine::Ref<engine::ui::Selectable> controller1Selectable;
    engine::Ref<engine::ui::Selectable> controller2Selectable;
    engine::Ref<engine::ui::Selectable> presetSelectable;
    // Where the cells' left leads after one of these was selected.
    engine::Ref<engine::ui::Selectable> navController1;
    engine::Ref<engine::ui::Selectable> navController2;
    engine::Ref<engine::ui::Selectable> navPreset;
    engine::Ref<engine::ui::Selectable> navDelete;
    engine::Ref<engine::ui::Selectable> navSave;
    engine::Ref<engine::ui::Text> controller1Label;
    engine::Ref<engine::ui::Text> controller2Label;
    engine::Ref<engine::GameObject> controller2GO;
    engine::Ref<engine::ui::Image> controller1BG;
    engine::Ref<engine::ui::Image> controller2BG;
    engine::Ref<engine::ui::Text> presetLabel;
    engine::Ref<engine::ui::Text> operationLabel;
    engine::Ref<engine::ui::Text> saveButtonLabel;
    engine::Ref<engine::GameObject> firstSelectable;
    engine::Ref<engine::GameObject> saveButton;
    engine::Ref<ZuriConfirmDialog> confirmDialog;
    engine::Ref<KeyBindingPresetListPanel> presetListPanel;
    engine::Ref<engine::GameObject> deleteButton;
    engine::Ref<engine::GameObject> resetButton;
    LdDialogStyle exitUnsavedPresetStyle;
    LdDialogStyle deletePresetStyle;
    LdDialogStyle resetPresetStyle;

    bool inBinding = false;
    bool haveUnsavedPreset = false;
    bool inExitConfirm = false;
    bool inDeleteConfirm = false;
    bool inResetConfirm = false;
    int inBindingCount = 0;
    int64_t bindingEndFrame = -1;
    int64_t initFrame = -1;
    int currentPlayerIndex = 0;
    KeyBindingLayoutType kbLayoutType = KeyBindingLayoutType::Unknown;

    // "game settings/kb preset {n}" (with "+" and the pad term for 1 and 2 when a pad is there), or
    // the custom-preset term and n - 6.
    static std::string GetPresetLabel(int presetNumber, int joystickCount, bool mobile);
    // The custom preset numbers of the folder's files named exactly "Keymap N.bytes", sorted; other
    // names, directories and links are passed over.
    static std::vector<int> FindCustomPresets(const std::filesystem::path& folder);
    // The smallest number from 7 up that no custom preset uses.
    static int NextCopyNumber(const std::vector<int>& customs);
    static std::vector<int> OfferedPresets(bool hasKeyboard, int joystickCount, bool mobile,
                                           const std::vector<int>& customs);
    // The actions a cell edits: "D-Left" edits "Move Left", any other key the actions the button
    // prompts list for it (the key itself when they list none). The cell shows the first.
    static std::vector<std::string> ActionsOf(const std::string& bindingKey);
    static std::string ActionOf(const std::string& bindingKey);
    // "game settings/kb gamepad" (phones, pads) or "game settings/kb keyboard", numbered from 1.
    static std::string GetControllerString(engine::input::ControllerKind kind, int showIndex, bool mobile);

    // The panel with its cells, inactive, on the settings' canvas; the settings screen opens it.
    static KeyBindingPanel* Build(engine::GameObject* canvas, ZuriConfirmDialog* dialog,
                                  const std::shared_ptr<engine::Template>& listEntry = nullptr);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void InitializeUI();
    // The cells' explicit neighbours; the slow-motion cell shows only with slow motion on.
    void UpdateNavigation();
    void RedrawBindingUI();
    void UpdatePresetNode();
    void UpdateSaveButtonLabel();
    // A cell of this panel starts listening; other panels' cells are not ours.
    void OnKeyBindingStartListening(KeyBindingCell* cell);
    void OnKeyBindingPresetChanged(int presetNumber);
    // A page control selected or left: the cells' left neighbour, and the hint of copy, delete and
    // reset while they are selected.
    void OnSwappableEventSelected(std::string eventName, bool selected);
    void SelectPlayer1();
    void SelectPlayer2();
    // The edited column follows the device in use.
    void OnLastActiveControllerChange(engine::input::Controller& controller);
    void NextPreset();
    // The presets offered, custom ones found included, in the pop-up list.
    void ShowPresetList();
    void HidePresetList();
    void CopyCurrentLayout();
    void PresetReload();
    // Delete is offered only for a preset with a file of its own; without a dialog it acts at once.
    void TryDeteleCurrentLayout();
    void DeleteCurrentLayout();
    void TryResetCurrentLayout();
    // A built-in preset goes back to its shipped copy, a custom one to its backup; else nothing.
    void ResetCurrentLayout();
    void Save();
    // Opens the control-mapper screen of the first one found in the loaded scenes; none, nothing.
    void OpenInputMapper();
    void TryExit();
    void Exit();
    void OnZuriConfirmDialogYes();
    void OnZuriConfirmDialogNo();
    void OnZuriConfirmDialogCancel();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    struct Listening {
        std::unique_ptr<engine::input::InputMapper> mapper;
        int mappedId = 0;
        int stoppedId = 0;
    };
    // What one mapper of the current listening writes: the action, the map (found again by its
    // controller, since a pad's maps leave with it) and the binding it replaces (-1: a new one).
    struct MapperContext {
        std::string actionName;
        int actionId = -1;
        engine::input::ControllerKind kind = engine::input::ControllerKind::Keyboard;
        int controllerId = 0;
        int categoryId = 0;
        int replaceId = -1;
        bool assigned = false;
        engine::input::ElementMap binding;
    };
    engine::Task<void> Opening();
    engine::Task<void> StartListening();
    engine::Task<void> InputBackAfterDelay();
    Listening& GetInputMapper(size_t index);
    engine::input::ControllerMap* MapOf(const MapperContext& context) const;
    // Menu navigation, the cancel action and the pointer, off while listening.
    void SetInputWhenListening(bool enabled);
    void RemoveAxisBind(const MapperContext& context);
    void BindButtonToAxis(const MapperContext& context);
    KeyBindingDataStore* store() const;
    // The controller the current column edits, or null when there is none (no pad connected).
    engine::input::Controller* EditedController() const;
    // The binding of the action that the column shows: in two-keyboard layouts the column's own one.
    const engine::input::ElementMap* EditedBinding(const engine::input::ControllerMap& map,
                                                   int actionId) const;
    void OnMapped(size_t index, const engine::input::ElementMap& binding);
    void OnStopped(size_t index);
    void EndListening();
    void OnControllerPreDisconnect(engine::input::Controller& controller);
    // Detaches every mapper's handlers first, so that stopping them changes no binding.
    void StopMappers();
    void OnControllerConnectionChanged();
    std::string GlyphsOf(const std::vector<const engine::input::ElementMap*>& bindings,
                         engine::input::ControllerKind kind) const;

    std::vector<Listening> listening_;
    std::vector<MapperContext> inputMapperContexts_;
    engine::CancellationTokenSource listeningTasks_;
    bool inputOff_ = false;
    int64_t assignFrame_ = -1;
    int64_t mapperClosedFrame_ = -1;
    int preDisconnectId_ = 0;
    engine::Ref<KeyBindingCell> currentCell_;
    engine::Ref<engine::GameObject> selectedGOCache_;
    engine::CancellationTokenSource opening_;
    int connectedId_ = 0;
    int disconnectedId_ = 0;
    int lastActiveId_ = 0;
    std::string shownSaveLabel_;
};
