/*
 * Turns dialog keys into open dialogs and typed answers into actions. A request travels as
 * ShowGeneralDialog; its handler finds the style under the key, picks the text or the confirm
 * dialog by haveInput and fills it. Submitted text comes back with the same key, which decides
 * where it goes. Property edits also depend on selectUnit and textInputKey, which are set before
 * the dialog opens and read at its submit. The rest checks the style files against the known keys
 * and builds both dialogs, inactive until asked for.
 */
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdConfirmDialog.h"
#include "Vesk.LD.Runtime/editor/ui/LdTextInputDialog.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdLevelData.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/services/LdInputManager.h"
#include "game/ui/settings/MenuBuilder.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/BusObserver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace {

// Dialogs are where optional texts travel on the bus, so the trace learns to read them here.
const bool kFormatter = (engine::BusObserver::RegisterFormatter<std::optional<std::string>>(
                             [](const std::optional<std::string>& text) {
                                 // Quoting keeps an empty text apart from no text at all: one
                                 // shows as a pair of quotes, the other as none.
                                 return text ? engine::PlayTrace::Quote(*text) : std::string("none");
                             }),
                         true);

} // namespace

const std::vector<LdDialogManager::KeyKind>& LdDialogManager::SystemKeys() {
    static const std::vector<KeyKind> keys{
        {LEVEL_SAVE_DIALOG, false},     {LEVEL_RENAME_DIALOG, true},    {LEVEL_MERGE_DIALOG, true},
        {MD_LEVEL_RENAME_DIALOG, true}, {MD_EDIT_MAP_KEY_DIALOG, true}, {UNIT_PROPERTY_DIALOG, true},
        {"Ld Folder Create", true},     {"Ld Folder Rename", true},     {"Ld Folder Delete", false},
        {"Ld Cart Name Input", true},   {"Ld Cart Author Input", true}, {"Ld Cart Note Input", true},
        {"Md Save Map", false},         {"Md Reorder Level", false},    {"Md Delete Unit", false},
        {"Md Edit Note", true},         {"Md Edit Scene", true},
    };
    return keys;
}

void LdDialogManager::Awake() {
    (void)kFormatter;
    // Styles put in before Awake stay: the shipped ones are loaded only into an empty dictionary.
    if (dialogStyleDict.empty())
        dialogStyleDict = LdDialogStyle::LoadRegistry(LdDialogStyle::ShippedFolder());
}

// Opens nothing itself. The request goes over the bus in the sender's name, and
// OnShowGeneralDialog does the opening.
void LdDialogManager::Show(const engine::Object* sender, const std::string& key,
                           const std::optional<std::string>& defaultText,
                           const std::optional<std::string>& title) {
    GameUtil::Dispatch(sender, LDEvent::ShowGeneralDialog, key, defaultText, title);
}

void LdDialogManager::OnShowGeneralDialog(std::string key, std::optional<std::string> defaultText,
                                          std::optional<std::string> title) {
    auto it = dialogStyleDict.find(key);
    // A key without a style is dropped here, before the remembered selection is touched.
    if (it == dialogStyleDict.end())
        return;
    const LdDialogStyle style = it->second;
    LdTextInputDialog* text = textInputDialog.Get();
    LdConfirmDialog* confirm = confirmDialog.Get();
    // Both states are read before anything is activated, because activation changes the open state
    // and the selection, and its enable event already makes OnTextInputDialogEnable read
    // lastEventSelectedGO.
    const bool textOpen = text && text->gameObject()->activeInHierarchy();
    const bool confirmOpen = confirm && confirm->gameObject()->activeInHierarchy();
    // A dialog asked for over an open one must not take the open one's button as where to return.
    if (!textOpen && !confirmOpen)
        lastEventSelectedGO = engine::ui::EventSystem::Get().currentSelectedGameObject();
    // Activated first: its enable step empties the field that the style and the default text fill.
    auto open = [&](auto* dialog) {
        dialog->gameObject()->SetActive(true);
        // The style brings its own title, so the caller's has to come after it. No title keeps the
        // style's, while an empty one hides the line.
        dialog->SetStyle(style);
        dialog->SetKey(key);
        if (title)
            dialog->SetTitle(title);
    };
    // The two kinds do not stand in for each other: if the dialog the style asks for is missing,
    // nothing opens.
    if (style.haveInput && text) {
        open(text);
        // Without a default text the field stays empty, as enabling left it.
        if (defaultText)
            text->SetDefaultText(*defaultText);
    } else if (!style.haveInput && confirm) {
        open(confirm);
    }
}

// Routes the text by the key the dialog was opened with. A key without a branch, such as "Ld
// Folder Create", does nothing here.
void LdDialogManager::OnTextInputSubmit(std::string key, std::optional<std::string> /*oldText*/,
                                        std::string newText) {
    if (key == LEVEL_RENAME_DIALOG) {
        GameUtil::Dispatch(this, LDEvent::LevelRenameSubmit, newText);
        GameUtil::Dispatch(this, LDEvent::DiskDataLoaded, true);
    } else if (key == LEVEL_MERGE_DIALOG) {
        GameUtil::Dispatch(this, LDEvent::LevelMergeSubmit, newText);
    } else if (key == MD_LEVEL_RENAME_DIALOG) {
        GameUtil::Dispatch(this, MDEvent::RenameUnitSubmit, newText);
    } else if (key == MD_EDIT_MAP_KEY_DIALOG) {
        GameUtil::Dispatch(this, MDEvent::EditMapKeySubmit, newText);
    } else if (key == UNIT_PROPERTY_DIALOG) {
        // The unit may have gone while the dialog was open; the typed text is then dropped.
        Unit* unit = selectUnit.Get();
        if (!unit)
            return;
        // A missing property and an empty one both give "" here, so oldData alone cannot tell
        // whether the entry existed; the copy of the dictionary below can.
        const std::string oldData = unit->GetProperty(textInputKey).value_or("");
        // The whole text record too: its undo takes away an entry the typing added.
        const std::shared_ptr<UnitStringDict> textsBefore =
            unit->unitData.stringDict ? std::make_shared<UnitStringDict>(*unit->unitData.stringDict)
                                      : nullptr;
        unit->SetProperty(textInputKey, newText);
        // The unit may normalise what was typed: the history keeps what it holds now.
        const std::string newData = unit->GetProperty(textInputKey).value_or("");
        // The property is already set by now: without a history in the scene the change stays, but
        // has no undo step.
        if (auto* history = engine::GameObject::FindObjectOfType<LdEditCommandManager>())
            history->RecordPropertyDataChange(unit->uid(), textInputKey, oldData, newData, textsBefore);
    }
}

// Ignores the event's flag, so it runs on opening and on closing alike. On opening, the confirm
// dialog selects its submit button afterwards; on closing, the selection returns to where it was
// before the dialog. If that object is gone, the selection is left alone.
void LdDialogManager::OnTextInputDialogEnable() {
    if (engine::GameObject* remembered = lastEventSelectedGO.Get())
        engine::ui::EventSystem::Get().SetSelectedGameObject(remembered);
}

void LdDialogManager::OnLevelRename(std::string currentName) {
    Show(this, LEVEL_RENAME_DIALOG, currentName);
}

void LdDialogManager::OnMdEditMapKey(std::string currentKey) {
    Show(this, MD_EDIT_MAP_KEY_DIALOG, currentKey);
}

void LdDialogManager::OnMdRenameUnit(MdUnit* unit) {
    if (!unit || !unit->data())
        return;
    Show(this, MD_LEVEL_RENAME_DIALOG, unit->data()->levelName);
}

// The index counts the input buttons of the selected unit's menu from 0: with three of them, 2
// opens the last and 3 opens nothing.
void LdDialogManager::ShowUnitPropertyInputDialog(int index) {
    Unit* unit = selectUnit.Get();
    if (!unit || !unit->menuData || index < 0 || index >= unit->menuData->inputButtonCount())
        return;
    const LdUnitInputButtonData entry = unit->menuData->inputButtonData[static_cast<size_t>(index)];
    // Remembered for the submit: all properties share UNIT_PROPERTY_DIALOG, so the dialog's key
    // does not say which one was edited.
    textInputKey = entry.key;
    Show(this, UNIT_PROPERTY_DIALOG, unit->GetProperty(entry.key), entry.title);
}

void LdDialogManager::ManualShowUnitPropertyInputDialog(Unit* unit, int index) {
    // Set first, since both the call below and the later submit read selectUnit. It stays set
    // after the dialog closes.
    selectUnit = unit;
    ShowUnitPropertyInputDialog(index);
}

const engine::ListenerTable& LdDialogManager::Listeners() const {
    using M = LdDialogManager;
    static const engine::ListenerTable table{
        engine::On<&M::OnShowGeneralDialog>("OnShowGeneralDialog", {LDEvent::ShowGeneralDialog}),
        engine::On<&M::OnTextInputSubmit>("OnTextInputSubmit", {LDEvent::TextInputSubmit}),
        engine::On<&M::OnTextInputDialogEnable>("OnTextInputDialogEnable", {LDEvent::TextInputDialogEnable}),
        engine::On<&M::OnLevelRename>("OnLevelRename", {LDEvent::LevelRename}),
        engine::On<&M::OnMdEditMapKey>("OnMdEditMapKey", {MDEvent::EditMapKey}),
        engine::On<&M::OnMdRenameUnit>("OnMdRenameUnit", {MDEvent::RenameUnit}),
        engine::On<&M::ManualShowUnitPropertyInputDialog>("ManualShowUnitPropertyInputDialog",
                                                          {LDEvent::ManualShowUnitPropertyInputDialog}),
    };
    return table;
}

// Reports a key used by two files, a haveInput that contradicts SystemKeys, a .json file that gave
// no style, and a known key without a file. A style whose key is not in SystemKeys is no problem
// in itself.
void LdDialogManager::CheckStyles(const std::filesystem::path& folder, engine::ContentReport& report) {
    std::set<std::string> read;
    std::map<std::string, std::string> firstFile;
    const auto& keys = SystemKeys();
    for (const LdDialogStyleFile& file : LdDialogStyle::ReadFolder(folder)) {
        read.insert(file.name);
        const std::string path = (folder / file.name).string();
        // emplace keeps the first entry, so with one key in files a, b and c, read in that order,
        // b and c are both reported against a.
        auto [at, fresh] = firstFile.emplace(file.style.key, file.name);
        if (!fresh)
            report.AddProblem(path, file.style.key, fmt::format("\"{}\" has this key too", at->second));
        auto known =
            std::find_if(keys.begin(), keys.end(), [&](const KeyKind& k) { return file.style.key == k.key; });
        if (known != keys.end() && known->haveInput != file.style.haveInput)
            report.AddProblem(path, file.style.key,
                              known->haveInput ? "a text dialog: haveInput must be true"
                                               : "a confirm dialog: haveInput must be false");
    }
    // A .json file on disk that ReadFolder did not return counts as unreadable. The error code
    // makes a folder that cannot be listed end the loop instead of throwing.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && !read.count(it->path().filename().string()))
            report.AddProblem(it->path().string(), "-", "not a readable dialog style");
    for (const KeyKind& known : keys)
        if (!firstFile.count(known.key))
            report.AddProblem(folder.string(), known.key, "no style file has this key");
}

void LdDialogManager::RegisterChecks() {
    // Checks the same folder that Awake loads from, so the report is about the styles the dialogs
    // really use.
    engine::ContentCheck::Register("dialog styles", [](engine::ContentReport& report) {
        CheckStyles(LdDialogStyle::ShippedFolder(), report);
    });
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

const Color kShade(0, 0, 0, 0.55f);
const Color kDialogPanel(0.16f, 0.18f, 0.27f, 1);
const Color kFieldColor(0.08f, 0.09f, 0.13f, 1);
// The default tints darken a dark button by a few percent, too little to see which one Return
// would press; the selected or pointed button lightens instead.
const Color kButtonLit(1.8f, 1.75f, 1.5f, 1);

// A full-screen shade that takes every click while its dialog is up, so nothing behind reacts.
GameObject* ModalRoot(GameObject* canvas, const char* name) {
    GameObject* root = GameObject::Create(name, canvas->transform());
    // Inactive before its dialog is added: the dialog wakes when first asked for.
    root->SetActive(false);
    MenuBuilder::Stretch(root);
    root->AddComponent<engine::ui::Image>()->color = kShade;
    return root;
}

// The panel is centred on the shade, and the builders below give positions as offsets from its
// middle.
GameObject* Panel(GameObject* root, Vector2 size) {
    GameObject* panel = GameObject::Create("Panel", root->transform());
    MenuBuilder::Place(panel, {0.5f, 0.5f}, {0, 0}, size);
    panel->AddComponent<engine::ui::Image>()->color = kDialogPanel;
    return panel;
}

// Returns the button and hands its text out through `label`, which must not be null. The text area
// is 10 by 6 smaller than the button: a size of (215, 56) leaves (205, 50).
engine::ui::Button* DialogButton(GameObject* panel, const char* name, Vector2 at, Vector2 size,
                                 engine::ui::Text** label) {
    GameObject* object = GameObject::Create(name, panel->transform());
    MenuBuilder::Place(object, {0.5f, 0.5f}, at, size);
    object->AddComponent<engine::ui::Image>()->color = MenuBuilder::kRow;
    *label = MenuBuilder::Label(object, "Label", {0, 0}, size - Vector2(10, 6), TextAnchor::MiddleCenter, 18);
    auto* button = object->AddComponent<engine::ui::Button>();
    button->colors.highlightedColor = kButtonLit;
    button->colors.selectedColor = kButtonLit;
    return button;
}

template <class Dialog>
void Bind(engine::ui::Button* button, Dialog* dialog, void (Dialog::*answer)()) {
    // The click handler holds a Ref, not the bare pointer, so a click after the dialog is
    // destroyed finds nothing and does nothing.
    engine::Ref<Dialog> ref(dialog);
    button->onClick.Add([ref, answer] {
        if (Dialog* d = ref.Get())
            (d->*answer)();
    });
}

// Names and roles cross here: the button called "Cancel" gives the deny answer and shows the
// style's cancelText, while "Close" ends without an answer and shows blankText.
LdConfirmDialog* BuildConfirm(GameObject* canvas, LdInputManager* input) {
    GameObject* root = ModalRoot(canvas, "Ld Confirm Dialog");
    auto* dialog = root->AddComponent<LdConfirmDialog>();
    // Set while the root is still inactive, so Awake finds it in place at the first opening and
    // searches the scene only if `input` was null.
    dialog->inputManager = input;
    GameObject* panel = Panel(root, {720, 260});
    dialog->title = MenuBuilder::Label(panel, "Title", {0, 50}, {680, 120}, TextAnchor::MiddleCenter, 24);
    engine::ui::Text* label = nullptr;
    // Three buttons 215 wide at -235, 0 and 235 leave gaps of 20 and a margin of 17.5 on each side
    // of the 720 wide panel; a wider button or a longer step needs a wider panel.
    engine::ui::Button* submit = DialogButton(panel, "Submit", {-235, -80}, {215, 56}, &label);
    dialog->submitLabel = label;
    engine::ui::Button* deny = DialogButton(panel, "Cancel", {0, -80}, {215, 56}, &label);
    dialog->cancelLabel = label;
    engine::ui::Button* close = DialogButton(panel, "Close", {235, -80}, {215, 56}, &label);
    dialog->blankLabel = label;
    // OnEnable selects this object, so without it the dialog opens with no button of its own
    // selected.
    dialog->submmitButtonGO = submit->gameObject();
    dialog->cancelButtonGO = deny->gameObject();
    Bind(submit, dialog, &LdConfirmDialog::OnSubmit);
    Bind(deny, dialog, &LdConfirmDialog::OnDeny);
    Bind(close, dialog, &LdConfirmDialog::OnClose);
    return dialog;
}

LdTextInputDialog* BuildTextInput(GameObject* canvas, LdInputManager* input) {
    GameObject* root = ModalRoot(canvas, "Ld Text Input Dialog");
    auto* dialog = root->AddComponent<LdTextInputDialog>();
    dialog->inputManager = input;
    GameObject* panel = Panel(root, {640, 280});
    dialog->title = MenuBuilder::Label(panel, "Title", {0, 95}, {600, 50}, TextAnchor::MiddleCenter, 24);
    // A line of text above the field here, whereas in the confirm dialog the same member is the
    // label of the close button.
    dialog->blankLabel = MenuBuilder::Label(panel, "Blank", {0, 50}, {560, 30}, TextAnchor::MiddleLeft, 18);
    GameObject* fieldObject = GameObject::Create("Field", panel->transform());
    MenuBuilder::Place(fieldObject, {0.5f, 0.5f}, {0, 5}, {560, 48});
    fieldObject->AddComponent<engine::ui::Image>()->color = kFieldColor;
    engine::ui::Text* fieldText =
        MenuBuilder::Label(fieldObject, "Text", {0, 0}, {540, 40}, TextAnchor::MiddleLeft, 22);
    auto* field = fieldObject->AddComponent<engine::ui::InputField>();
    // The field needs a text of its own to show what is typed; it is 20 narrower than the field,
    // which leaves 10 at either end.
    field->textComponent = fieldText;
    dialog->inputField = field;
    engine::ui::Text* label = nullptr;
    // Two buttons 180 wide at -110 and 110 leave a gap of 40 between them.
    engine::ui::Button* submit = DialogButton(panel, "Submit", {-110, -85}, {180, 52}, &label);
    dialog->submitLabel = label;
    engine::ui::Button* cancel = DialogButton(panel, "Cancel", {110, -85}, {180, 52}, &label);
    dialog->cancelLabel = label;
    Bind(submit, dialog, &LdTextInputDialog::OnSubmit);
    Bind(cancel, dialog, &LdTextInputDialog::OnCancel);
    return dialog;
}

} // namespace

// The dialogs hang on the canvas rather than under the manager's node, so the manager can stay
// active and hear requests while both are inactive. Both share the one input manager given here.
LdDialogManager* BuildLdDialogs(GameObject* canvas, LdInputManager* input) {
    GameObject* object = MenuBuilder::Node(canvas, "Ld Dialogs");
    auto* manager = object->AddComponent<LdDialogManager>();
    manager->textInputDialog = BuildTextInput(canvas, input);
    manager->confirmDialog = BuildConfirm(canvas, input);
    return manager;
}
