/*
 * Builds and runs the menu page on which a player rebinds controls in up to two columns, and
 * switches, copies, resets and deletes the numbered presets that hold the result. A click on a
 * cell arrives as an event, menu input goes off, one mapper per action of the cell waits for a
 * press, and the last mapper to stop finishes the job and brings input back. Edits go into the
 * live controller maps; Save hands them to the data store, and haveUnsavedPreset marks the
 * difference. UpdatePresetNode sets the layout type that RedrawBindingUI reads, so it runs first.
 */
#include "game/ui/keybinding/KeyBindingPanel.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/input/InputMapping.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SavePath.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/characters/ButtonPromptData.h"
#include "game/services/GameSettings.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSave.h"
#include "game/ui/keybinding/KeyBindingCell.h"
#include "game/ui/keybinding/KeyBindingPresetListPanel.h"
#include "game/ui/keybinding/VeInputMapper.h"
#include "game/ui/settings/MenuBuilder.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/looks/SwappaleEvent.h"
#include "game/ui/settings/widgets/TermLabel.h"
#include "game/ui/settings/widgets/UiActions.h"
#include "tween/TweenExt.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <sys/stat.h>

using engine::PlayTrace;
using engine::input::Controller;
using engine::input::ControllerKind;
using engine::input::ControllerMap;
using engine::input::ElementAssignment;
using engine::input::ElementMap;
using engine::input::InputMapper;
using engine::input::InputMapping;
using engine::input::InputPlayer;
using engine::ui::EventSystem;

namespace {

std::string Translate(const std::string& term) {
    return engine::Localization::TranslateOrTerm(term);
}

// The axis action and the pole a direction cell's key also drives.
struct AxisPart {
    const char* axis;
    engine::input::Pole pole;
};
// Left and down are the negative poles, right and up the positive ones: "D-Left" gives "Move
// Horizontal" with the negative pole. Other keys give nullopt, which RemoveAxisBind and
// BindButtonToAxis take as nothing to do.
std::optional<AxisPart> AxisOf(const std::string& bindingKey) {
    if (bindingKey == "D-Left")
        return AxisPart{"Move Horizontal", engine::input::Pole::Negative};
    if (bindingKey == "D-Right")
        return AxisPart{"Move Horizontal", engine::input::Pole::Positive};
    if (bindingKey == "D-Up")
        return AxisPart{"Move Vertical", engine::input::Pole::Positive};
    if (bindingKey == "D-Down")
        return AxisPart{"Move Vertical", engine::input::Pole::Negative};
    return std::nullopt;
}

// The element's own id is copied too, so handing the result to ReplaceOrCreateElementMap rewrites
// that same element. A caller that wants a second element from it must first set elementMapId to
// -1, as BindButtonToAxis does.
ElementAssignment AssignmentOf(const ElementMap& e) {
    ElementAssignment a;
    a.elementMapId = e.id;
    a.actionId = e.actionId;
    a.elementType = e.elementType;
    a.elementIdentifierId = e.elementIdentifierId;
    a.keyCode = e.keyCode;
    a.axisRange = e.axisRange;
    a.axisContribution = e.axisContribution;
    a.invert = e.invert;
    a.modifierKeys = e.modifierKeys;
    return a;
}

// One slot other than kNoKey is enough; a list whose slots are all kNoKey, or an empty one, counts
// as unmodified.
bool HasModifiers(const ElementMap& e) {
    return std::any_of(e.modifierKeys.begin(), e.modifierKeys.end(),
                       [](int key) { return key != engine::input::kNoKey; });
}

// The menus' map binds some playing actions to the same keys as the playing map (Interact on E), so
// that a key reads in both; a row shows each key once, and the second keyboard's column never
// takes the menus' copy of the first's key.
std::vector<const ElementMap*> DistinctElements(std::vector<const ElementMap*> bindings) {
    // The first of a set of equals is kept and the order stays as it came. RedrawBindingUI depends
    // on that order, since the two-keyboard layout reads the first key as one column and the
    // second as the other.
    std::vector<const ElementMap*> out;
    for (const ElementMap* e : bindings)
        if (std::none_of(out.begin(), out.end(), [&](const ElementMap* seen) {
                // The pole and the modifiers belong to the comparison, so one key held back by
                // modifiers and the same key without them remain two entries.
                return seen->elementType == e->elementType &&
                       seen->elementIdentifierId == e->elementIdentifierId &&
                       seen->axisContribution == e->axisContribution && seen->modifierKeys == e->modifierKeys;
            }))
            out.push_back(e);
    return out;
}

} // namespace

const engine::ListenerTable& KeyBindingPanel::Listeners() const {
    // The table is static and holds member functions, not an instance, so one table built on the
    // first call serves all panels.
    static const engine::ListenerTable table{
        engine::On<&KeyBindingPanel::OnKeyBindingStartListening>("OnKeyBindingStartListening",
                                                                 {GameEvent::KeyBindingStartListening}),
        engine::On<&KeyBindingPanel::OnKeyBindingPresetChanged>("OnKeyBindingPresetChanged",
                                                                {GameEvent::KeyBindingPresetChanged}),
        engine::On<&KeyBindingPanel::OnSwappableEventSelected>("OnSwappableEventSelected",
                                                               {GameEvent::SwappableEventSelected}),
        engine::On<&KeyBindingPanel::OnZuriConfirmDialogYes>("OnZuriConfirmDialogYes",
                                                             {GameEvent::ZuriConfirmDialogYes}),
        engine::On<&KeyBindingPanel::OnZuriConfirmDialogNo>("OnZuriConfirmDialogNo",
                                                            {GameEvent::ZuriConfirmDialogNo}),
        engine::On<&KeyBindingPanel::OnZuriConfirmDialogCancel>("OnZuriConfirmDialogCancel",
                                                                {GameEvent::ZuriConfirmDialogCancel}),
    };
    return table;
}

// ---- labels and preset numbers

std::string KeyBindingPanel::GetPresetLabel(int presetNumber, int joystickCount, bool mobile) {
    // Numbers past kBuiltInCount are the player's own and are shown counting from one:
    // kBuiltInCount + 1 reads as custom preset 1.
    if (presetNumber > KeyBindingDataStore::kBuiltInCount)
        return fmt::format("{} {}", Translate("game settings/kb custom preset"),
                           presetNumber - KeyBindingDataStore::kBuiltInCount);
    // On a phone only preset 6 is the two-player one; the other built-in numbers share the
    // single-player label.
    if (mobile)
        return Translate(presetNumber == 6 ? "game settings/kb two player gamepad preset"
                                           : "game settings/kb single player gamepad preset");
    std::string text = Translate(fmt::format("game settings/kb preset {}", presetNumber));
    // Presets 1 and 2 name the gamepad as well, but only while one is connected, so the label
    // changes when a pad comes or goes.
    if (presetNumber <= 2 && joystickCount > 0)
        return fmt::format("{}+{}", text, Translate("game settings/kb gamepad"));
    return text;
}

// Reads the preset numbers out of file names of the form "Keymap 12.bytes" and returns them sorted
// and without repeats. A missing folder gives an empty list, and so does one that cannot be
// opened, as the iterator then starts at its end.
std::vector<int> KeyBindingPanel::FindCustomPresets(const std::filesystem::path& folder) {
    std::vector<int> numbers;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return numbers;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view head = "Keymap ", tail = ".bytes";
        // The length test demands at least one character between head and tail and keeps the
        // subtraction below from wrapping: "Keymap .bytes" has 13 characters, 7 + 6, and is
        // refused.
        if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        // The view points into name and is good only for this turn of the loop.
        const std::string_view digits(name.data() + head.size(), name.size() - head.size() - tail.size());
        // Checked before parsing because from_chars would accept a minus sign, and would read "7a"
        // as 7 without an error. The length limit bounds the number.
        if (digits.size() > size_t(kMaxPresetDigits) ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        int number = 0;
        // Numbers below kFirstCustom are not the player's own presets, so their files are left out
        // here.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc() ||
            number < kFirstCustom)
            continue;
        // lstat looks at the entry itself and does not follow a link, so a symbolic link to a
        // preset is passed over like a folder of that name.
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            engine::Log::Warning("Key binding: \"{}\" is not a regular file; it is passed over", name);
            continue;
        }
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    // Two names can give one number, as "Keymap 12.bytes" and "Keymap 012.bytes" do where the
    // digit limit allows it. unique only drops neighbours, hence the sort before it.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// Takes the lowest free number, so a gap left by a deleted preset is filled first: with
// kFirstCustom and kFirstCustom + 2 in use, the answer is kFirstCustom + 1.
int KeyBindingPanel::NextCopyNumber(const std::vector<int>& customs) {
    int number = kFirstCustom;
    while (std::find(customs.begin(), customs.end(), number) != customs.end())
        ++number;
    return number;
}

// Chooses the built-in presets that suit the connected devices, then adds the custom ones. On a
// phone neither keyboard nor pad count matters. The result is sorted and has at least preset 1 in
// it; NextPreset relies on both, for its binary search and for front().
std::vector<int> KeyBindingPanel::OfferedPresets(bool hasKeyboard, int joystickCount, bool mobile,
                                                 const std::vector<int>& customs) {
    std::vector<int> numbers;
    if (mobile)
        numbers = {1, 6};
    else if (hasKeyboard && joystickCount > 1)
        numbers = {1, 2, 3, 4, 5, 6};
    else if (hasKeyboard && joystickCount == 1)
        numbers = {1, 2, 3, 4, 5};
    else if (hasKeyboard)
        numbers = {1, 2, 5};
    else if (joystickCount > 1)
        numbers = {1, 6};
    else
        numbers = {1};
    // A custom number that is too low or already listed is dropped, so the list keeps one entry
    // per preset.
    for (int n : customs)
        if (n >= kFirstCustom && std::find(numbers.begin(), numbers.end(), n) == numbers.end())
            numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// On a phone the text is that of a gamepad whatever the kind. An index below 1 leaves the number
// off, for layouts where keyboard and gamepad already tell the columns apart.
std::string KeyBindingPanel::GetControllerString(ControllerKind kind, int showIndex, bool mobile) {
    const std::string text =
        Translate(mobile || kind == ControllerKind::Joystick ? "game settings/kb gamepad"
                                                             : "game settings/kb keyboard");
    return showIndex >= 1 ? fmt::format("{} {}", text, showIndex) : text;
}

// A direction key turns into its action by swapping the two-character prefix: "D-Left" becomes
// "Move Left". The other keys are looked up and may stand for several actions, which
// StartListening then binds together.
std::vector<std::string> KeyBindingPanel::ActionsOf(const std::string& bindingKey) {
    if (bindingKey.rfind(DIR_PRE, 0) == 0)
        return {"Move " + bindingKey.substr(2)};
    return ButtonPromptData::GetKeyBinding(bindingKey);
}

// The first action stands for the whole cell when its binding is drawn. A key without actions
// gives an empty string.
std::string KeyBindingPanel::ActionOf(const std::string& bindingKey) {
    auto actions = ActionsOf(bindingKey);
    return actions.empty() ? std::string() : actions.front();
}

// ---- the page

namespace {

// The key serves twice, as the name of the cell's object and as the bindingActionKey from which
// ActionsOf finds the actions; the term is only the title to translate.
struct CellRow {
    const char* key;
    const char* term;
};

// The controls a player rebinds, in the order the page lists them: the first half in the left
// column, the rest in the right one.
constexpr CellRow kCells[] = {
    {"Jump", "game settings/kb zuri jump"},
    {"D-Left", "game settings/kb move left"},
    {"D-Right", "game settings/kb move right"},
    {"D-Up", "game settings/kb move up"},
    {"D-Down", "game settings/kb move down"},
    {"Interact", "game settings/kb interact"},
    {"Meow", "game settings/kb meow"},
    {"Disassemble", "game settings/kb toast split"},
    {"Swap", "game settings/kb zizeri use skill"},
    {"Toast Jump", "game settings/kb toast jump"},
    {"Toast Jump Left", "game settings/kb toast jump left"},
    {"Toast Jump Right", "game settings/kb toast jump right"},
    {"Toast Direction Left", "game settings/kb toast direction left"},
    {"Toast Direction Right", "game settings/kb toast direction right"},
};
// Below the columns: the reset cell, and the slow-motion cell while slow motion is on.
constexpr CellRow kResetCell{"Player Reset", "game settings/kb player reset"};
constexpr CellRow kSlowMotionCell{"A11y Slow Motion", "game settings/kb slow motion toggle"};

// Positions count from the page's centre. Columns centred at -270 and 270 with a width of 520 end
// at -10 and 10, which leaves a gap of 20 between them.
constexpr float kCellWidth = 520;
constexpr float kCellHeight = 44;
constexpr float kColumnX = 270;
constexpr float kFirstCellY = 140;
// A row's height of 44 plus a gap of 4. Seven rows run from 140 down to 140 - 6 * 48 = -148.
constexpr float kCellStep = 48;

} // namespace

// Makes the whole page in code, wires its buttons and returns it switched off; activating the
// object opens it through OnEnable. Without a listEntry template the preset list uses the one from
// ListEntry().
KeyBindingPanel* KeyBindingPanel::Build(engine::GameObject* canvas, ZuriConfirmDialog* dialog,
                                        const std::shared_ptr<engine::Template>& listEntry) {
    using namespace MenuBuilder;
    GameObject* root = GameObject::Create("Key Binding", canvas->transform());
    Place(root, {0.5f, 0.5f}, {0, 0}, {1120, 680});
    root->AddComponent<Image>()->color = kPanel;
    Term(Label(root, "Heading", {0, 305}, {660, 50}, TextAnchor::MiddleCenter, 32),
         "game settings/key binding");
    // Added before the rows, because makeCell stores this pointer in the cells and collects the
    // cells in it.
    auto* panel = root->AddComponent<KeyBindingPanel>();
    SEButton* tab1 = Entry(root, "Controller 1", "", {-330, 250}, {200, 44});
    SEButton* tab2 = Entry(root, "Controller 2", "", {-110, 250}, {200, 44});
    SEButton* copy = Entry(root, "Copy", "game settings/kb copy", {110, 250}, {200, 44});
    SEButton* controls =
        Entry(root, "Control Mapper", "game settings/kb control mapper", {330, 250}, {200, 44});
    SEButton* preset = Entry(root, "Preset", "", {0, 196}, {640, 44});
    // The way out for a mouse or a finger, which have no cancel key; the keys never select it.
    SEButton* back = Entry(root, "Back", "main menu/back", {-470, 305}, {120, 44});
    back->navigation.mode = engine::ui::Navigation::Mode::None;
    // Every cell made here joins panel->cells, the reset and slow-motion cells included, so they
    // are redrawn and rebound like the rest. Membership of a column is left to the caller, as
    // those two belong to neither.
    auto makeCell = [&](const CellRow& row, Vector2 position) {
        GameObject* object = GameObject::Create(row.key, root->transform());
        Place(object, {0.5f, 0.5f}, position, {kCellWidth, kCellHeight});
        object->AddComponent<Image>()->color = kRow;
        Term(Label(object, "Title", {-120, 0}, {260, 40}, TextAnchor::MiddleLeft), row.term);
        Text* confirm = Label(object, "Confirm", {75, 0}, {80, 40}, TextAnchor::MiddleCenter, 18);
        confirm->spriteSheet = ButtonPromptData::GlyphSheet();
        confirm->gameObject()->SetActive(false);
        Text* value = Label(object, "Value", {185, 0}, {140, 40}, TextAnchor::MiddleRight);
        SelectionLook(object);
        SEButton* button = RowOf<SEButton>(object);
        auto* cell = object->AddComponent<KeyBindingCell>();
        cell->bindingActionKey = row.key;
        cell->panel = panel;
        cell->label = value;
        cell->confirmLabel = confirm;
        OnClick(button, cell, &KeyBindingCell::OnClick);
        panel->cells.push_back(cell);
        return button;
    };
    // Rounds up, so that an odd cell would go to the left: the 14 cells give 7 for each column, 15
    // would give 8 and 7.
    const size_t perColumn = (std::size(kCells) + 1) / 2;
    for (size_t i = 0; i < std::size(kCells); ++i) {
        const bool left = i < perColumn;
        // The row within the column. "Toast Jump" has index 9, so it stands in the right column at
        // row 2, with y = 140 - 2 * 48 = 44.
        const size_t at = left ? i : i - perColumn;
        SEButton* button =
            makeCell(kCells[i], {left ? -kColumnX : kColumnX, kFirstCellY - float(at) * kCellStep});
        (left ? panel->cellColumn1 : panel->cellColumn2).emplace_back(button);
        if (i == 0)
            panel->firstSelectable = button->gameObject();
    }
    // One row below the longer column plus a gap of 12: 140 - 7 * 48 - 12 = -208.
    const float belowY = kFirstCellY - float(perColumn) * kCellStep - 12;
    panel->resetCell = makeCell(kResetCell, {-kColumnX, belowY});
    // Built whatever the setting says; UpdateNavigation shows or hides it later, so the setting
    // can change without a new page.
    panel->slowMotionCell = makeCell(kSlowMotionCell, {kColumnX, belowY});
    SEButton* remove = Entry(root, "Delete", "game settings/kb delete", {-220, -290}, {200, 44});
    SEButton* save = Entry(root, "Save", "", {0, -290}, {200, 44});
    SEButton* reset = Entry(root, "Reset", "game settings/kb reset", {220, -290}, {200, 44});
    // These two labels are written by the panel, not by a term.
    auto valueOf = [](SEButton* button) {
        // Where the value carries a term component, it is removed, as it could write its own text
        // over what UpdatePresetNode and UpdateSaveButtonLabel put there.
        GameObject* value = button->transform()->Find("Value")->gameObject();
        if (auto* term = value->GetComponent<TermLabel>())
            engine::Object::DestroyImmediate(term);
        return value->GetComponent<Text>();
    };
    panel->presetLabel = valueOf(preset);
    panel->controller1Label = valueOf(tab1);
    panel->controller2Label = valueOf(tab2);
    panel->controller2GO = tab2->gameObject();
    panel->controller1BG = tab1->gameObject()->GetComponent<Image>();
    panel->controller2BG = tab2->gameObject()->GetComponent<Image>();
    panel->controller1Selectable = tab1;
    panel->controller2Selectable = tab2;
    panel->presetSelectable = preset;
    OnClick(tab1, panel, &KeyBindingPanel::SelectPlayer1);
    OnClick(tab2, panel, &KeyBindingPanel::SelectPlayer2);
    panel->saveButtonLabel = valueOf(save);
    panel->operationLabel = Label(root, "Operation", {0, -250}, {660, 24}, TextAnchor::MiddleCenter, 18);
    panel->saveButton = save->gameObject();
    panel->confirmDialog = dialog;
    panel->deleteButton = remove->gameObject();
    panel->resetButton = reset->gameObject();
    // The three questions come back through the same yes, no and cancel events. Which one was
    // asked is known only from inExitConfirm, inDeleteConfirm and inResetConfirm.
    panel->exitUnsavedPresetStyle =
        Style("Key Binding Unsaved", "game settings/kb exit unsaved", "main menu/yes", "main menu/no");
    panel->deletePresetStyle =
        Style("Key Binding Delete", "game settings/kb delete confirm", "main menu/yes", "main menu/no");
    panel->resetPresetStyle =
        Style("Key Binding Reset", "game settings/kb reset confirm", "main menu/yes", "main menu/no");
    OnClick(remove, panel, &KeyBindingPanel::TryDeteleCurrentLayout);
    OnClick(reset, panel, &KeyBindingPanel::TryResetCurrentLayout);
    // The list is made on the canvas and not on the page's root, so OnDisable closes it explicitly
    // when the page goes.
    panel->presetListPanel = PopList<KeyBindingPresetListPanel>(canvas, "Key Binding Presets",
                                                                listEntry ? listEntry : ListEntry());
    // The list drops from its button as wide as the button, below the page's heading and tabs.
    {
        auto* listRect = panel->presetListPanel->GetComponent<RectTransform>();
        listRect->pivot = {0.5f, 1};
        // With the pivot on the top edge this is where the list begins: the preset button's centre
        // at 196, less half its height of 44, less a gap of 4, which is 170.
        listRect->anchoredPosition = {0, 196 - 22 - 4};
        listRect->sizeDelta = {640, 420};
        auto* entriesRect =
            panel->presetListPanel->menuSpawnRoot->gameObject()->GetComponent<RectTransform>();
        entriesRect->sizeDelta.x = 620;
    }
    OnClick(preset, panel, &KeyBindingPanel::ShowPresetList);
    OnClick(back, panel, &KeyBindingPanel::TryExit);
    OnClick(copy, panel, &KeyBindingPanel::CopyCurrentLayout);
    OnClick(save, panel, &KeyBindingPanel::Save);
    OnClick(controls, panel, &KeyBindingPanel::OpenInputMapper);
    // The controls tell the page when they are selected: the cells' way back left and the
    // operation's hint follow.
    const std::pair<SEButton*, const char*> told[] = {
        {tab1, NAV_CONTROLLER_1},   {tab2, NAV_CONTROLLER_2}, {preset, NAV_PRESET},     {save, NAV_SAVE},
        {remove, OPERATION_DELETE}, {copy, OPERATION_COPY},   {reset, OPERATION_RESET},
    };
    // The names are the ones OnSwappableEventSelected compares with; a control missing from this
    // list changes neither the way left nor the hint.
    for (const auto& [button, name] : told)
        button->gameObject()->AddComponent<SwappaleEvent>()->eventName = name;
    panel->navController1 = tab1;
    panel->navController2 = tab2;
    panel->navPreset = preset;
    panel->navSave = save;
    panel->navDelete = remove;
    // The page's opener of the input layer's own screen: the screen opens on top of the page, and
    // only the open page's opener is found.
    root->AddComponent<VeInputMapper>();
    root->SetActive(false);
    return panel;
}

// ---- opening and closing

KeyBindingDataStore* KeyBindingPanel::store() const {
    // Null both when there is no input mapping and when its data store is of another type, so
    // callers test the result.
    InputMapping* mapping = InputMapping::TryGet();
    return mapping ? dynamic_cast<KeyBindingDataStore*>(mapping->userDataStore()) : nullptr;
}

void KeyBindingPanel::OnEnable() {
    // A cancelled source stays cancelled, so each opening gets a new one; otherwise Opening would
    // be handed a token that is already spent.
    opening_.Cancel();
    opening_ = engine::CancellationTokenSource();
    // Without a ready mapping the page stops here: no handlers are added and Opening does not
    // start, so nothing is drawn or selected.
    InputMapping* mapping = InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return;
    // Read before InitializeUI moves the selection; Exit gives it back to this object.
    selectedGOCache_ = EventSystem::Get().currentSelectedGameObject();
    haveUnsavedPreset = false;
    inExitConfirm = inDeleteConfirm = inResetConfirm = false;
    // A setting of the shared event system, not of the page, so OnDisable has to take it back.
    EventSystem::Get().moveOneElementPerAxisPress = true;
    listening_.clear();
    inputMapperContexts_.clear();
    currentCell_ = nullptr;
    inBinding = false;
    inBindingCount = 0;
    bindingEndFrame = -1;
    initFrame = engine::Time::frameCount();
    // The handlers capture this, so their ids are kept and OnDisable removes them; a handler left
    // behind would be called on a closed or destroyed page.
    connectedId_ = mapping->controllerConnected.Add([this](Controller&) { OnControllerConnectionChanged(); });
    disconnectedId_ =
        mapping->controllerDisconnected.Add([this](Controller&) { OnControllerConnectionChanged(); });
    lastActiveId_ =
        mapping->lastActiveControllerChanged.Add([this](Controller& c) { OnLastActiveControllerChange(c); });
    preDisconnectId_ =
        mapping->controllerPreDisconnect.Add([this](Controller& c) { OnControllerPreDisconnect(c); });
    PlayTrace::Write("menu", "key binding open");
    Opening().Forget();
}

// Draws the page only after two frames. OnDisable cancels the wait, so a page closed at once is
// not initialised afterwards.
engine::Task<void> KeyBindingPanel::Opening() {
    co_await GameUtil::TaskDelayFrame(this, 2, opening_.Token());
    // Taken anew because the drawing happens in this frame: UpdatePresetNode skips the tab's pop
    // while the frame equals initFrame, and Update takes no cancel press until a later one.
    initFrame = engine::Time::frameCount();
    InitializeUI();
}

// Undoes what OnEnable and a running binding changed outside the page. It also covers a page
// switched off from elsewhere, without Exit, so shared state must be restored here and not there.
void KeyBindingPanel::OnDisable() {
    opening_.Cancel();
    if (VeInputMapper* opener = GetComponent<VeInputMapper>())
        if (engine::ui::ControlMapper* screen = opener->controllerMapper.Get())
            screen->Close();
    // Must come before the list is cleared, since it detaches the handlers from the mappers and
    // turns input back on if a binding had switched it off.
    StopMappers();
    listening_.clear();
    HidePresetList();
    EventSystem::Get().moveOneElementPerAxisPress = false;
    // Asked for with TryGet because the mapping may already be gone when the page is switched off.
    if (InputMapping* mapping = InputMapping::TryGet()) {
        mapping->controllerConnected.Remove(connectedId_);
        mapping->controllerDisconnected.Remove(disconnectedId_);
        mapping->lastActiveControllerChanged.Remove(lastActiveId_);
        mapping->controllerPreDisconnect.Remove(preDisconnectId_);
    }
    connectedId_ = disconnectedId_ = lastActiveId_ = preDisconnectId_ = 0;
}

// The layout type comes first, then the cells that depend on it. The last used device may then
// move the edited column, which updates and redraws once more.
void KeyBindingPanel::InitializeUI() {
    UpdatePresetNode();
    RedrawBindingUI();
    if (Controller* last = InputMapping::Get().lastActiveController())
        OnLastActiveControllerChange(*last);
    UpdateSaveButtonLabel();
    // The rows gather their look parts, the cells' confirm hints among them.
    for (SettingEntry* row : GetComponentsInChildren<SettingEntry>(true))
        row->OnInit(false, nullptr);
    EventSystem::Get().SetSelectedGameObject(firstSelectable.Get());
}

// Links the controls by hand for keys and pads. It runs from UpdatePresetNode because the links
// depend on things that change while the page is open: the edited column, the second tab and the
// slow-motion setting.
void KeyBindingPanel::UpdateNavigation() {
    using engine::ui::Navigation;
    using engine::ui::Selectable;
    const bool slowMotion = GameSettings::instance()->SlowMotionToggle;
    Selectable* reset = resetCell.Get();
    Selectable* slow = slowMotionCell.Get();
    // What lies under the right column: the slow-motion cell while it is shown, otherwise the
    // reset cell, so that moving down does not end on a hidden control.
    Selectable* below2 = slowMotion && slow ? slow : reset;
    // Leaves out controls that no longer exist, so the links below need no null test for cells.
    auto column = [](const std::vector<engine::Ref<Selectable>>& refs) {
        std::vector<Selectable*> out;
        for (const auto& ref : refs)
            if (Selectable* s = ref.Get())
                out.push_back(s);
        return out;
    };
    const auto first = column(cellColumn1), second = column(cellColumn2);
    Selectable* preset = presetSelectable.Get();
    // Moving left from the left column leads to the tab of the edited column, and to the first tab
    // when the second one is hidden.
    Selectable* left = (currentPlayerIndex == 1 && controller2GO.Get() && controller2GO.Get()->activeSelf())
                           ? controller2Selectable.Get()
                           : controller1Selectable.Get();
    // Links one column: up from the top cell goes to the preset button, down from the bottom one
    // to last. Sideways goes to the same row of the other column, or to its bottom cell if that
    // column is shorter; an empty column gives no link.
    auto link = [&](const std::vector<Selectable*>& cells, const std::vector<Selectable*>& other,
                    Selectable* last, bool isFirst) {
        for (size_t i = 0; i < cells.size(); ++i) {
            Navigation& nav = cells[i]->navigation;
            nav.mode = Navigation::Mode::Explicit;
            nav.selectOnUp = i == 0 ? preset : cells[i - 1];
            nav.selectOnDown = i + 1 < cells.size() ? cells[i + 1] : last;
            Selectable* across = i < other.size() ? other[i] : (other.empty() ? nullptr : other.back());
            if (isFirst) {
                nav.selectOnRight = across;
                nav.selectOnLeft = left;
            } else {
                nav.selectOnLeft = across;
                nav.selectOnRight = nullptr;
            }
        }
    };
    link(first, second, reset, true);
    link(second, first, below2, false);
    Selectable* deleteSel = deleteButton.Get() ? deleteButton.Get()->GetComponent<Selectable>() : nullptr;
    Selectable* saveSel = saveButton.Get() ? saveButton.Get()->GetComponent<Selectable>() : nullptr;
    if (reset) {
        Navigation& nav = reset->navigation;
        nav.mode = Navigation::Mode::Explicit;
        nav.selectOnUp = first.empty() ? nullptr : first.back();
        nav.selectOnDown = deleteSel;
        nav.selectOnLeft = left;
        nav.selectOnRight = slowMotion ? slow : nullptr;
    }
    if (slow) {
        Navigation& nav = slow->navigation;
        nav.mode = Navigation::Mode::Explicit;
        // With slow motion off the cell loses its links as well as its visibility, and the reset
        // cell has no link to it.
        nav.selectOnUp = slowMotion && !second.empty() ? second.back() : nullptr;
        nav.selectOnLeft = slowMotion ? reset : nullptr;
        nav.selectOnDown = slowMotion ? saveSel : nullptr;
        nav.selectOnRight = nullptr;
        slow->gameObject()->SetActive(slowMotion);
    }

    // The rows above and below the cells, left to right.
    auto named = [this](const char* name) -> Selectable* {
        // Found by the object names given in Build. Renaming "Copy" or "Control Mapper" there
        // would make this return null, and chain would quietly leave the button out.
        engine::Transform* child = transform()->Find(name);
        return child ? child->gameObject()->GetComponent<Selectable>() : nullptr;
    };
    auto chain = [](std::vector<Selectable*> row, Selectable* up, Selectable* down) {
        // Done before linking, so the neighbours of a missing control meet: with the second tab
        // hidden, right from the first tab leads to "Copy".
        std::erase(row, nullptr);
        for (size_t i = 0; i < row.size(); ++i) {
            Navigation& nav = row[i]->navigation;
            nav.mode = Navigation::Mode::Explicit;
            nav.selectOnLeft = i > 0 ? row[i - 1] : nullptr;
            nav.selectOnRight = i + 1 < row.size() ? row[i + 1] : nullptr;
            nav.selectOnUp = up;
            nav.selectOnDown = down;
        }
    };
    const bool tab2Shown = controller2GO.Get() && controller2GO.Get()->activeSelf();
    Selectable* tab1 = controller1Selectable.Get();
    Selectable* tab2 = tab2Shown ? controller2Selectable.Get() : nullptr;
    chain({tab1, tab2, named("Copy"), named("Control Mapper")}, nullptr, preset);
    if (preset) {
        Navigation& nav = preset->navigation;
        nav.mode = Navigation::Mode::Explicit;
        nav.selectOnUp = tab2 ? tab2 : tab1;
        nav.selectOnDown = first.empty() ? nullptr : first.front();
        nav.selectOnLeft = nav.selectOnRight = nullptr;
    }
    chain({deleteSel, saveSel, resetButton.Get() ? resetButton.Get()->GetComponent<Selectable>() : nullptr},
          reset, nullptr);
    // Has to follow the chain call, which has just pointed Save up to the reset cell like its
    // neighbours.
    if (saveSel && slowMotion)
        saveSel->navigation.selectOnUp = slow;
}

// Fits the tabs, their labels, the preset's label and the navigation to the current layout and
// pads. It takes the layout type anew from the data store, so it must follow a load and precede
// RedrawBindingUI.
void KeyBindingPanel::UpdatePresetNode() {
    kbLayoutType = KeyBindingDataStore::KeyBindingLayoutType;
    const int pads = int(InputMapping::Get().joysticks().size());
    const bool secondColumn = kbLayoutType == KeyBindingLayoutType::DuoKeyboard ||
                              kbLayoutType == KeyBindingLayoutType::DuoController || pads > 0;
    // When the second column goes, for example as the only pad is unplugged in a keyboard layout,
    // editing falls back to the first one. This comes before the colours and links, which follow
    // the index.
    if (currentPlayerIndex == 1 && !secondColumn)
        currentPlayerIndex = 0;
    const bool mobile = engine::Application::isPhone();
    std::string tab1, tab2;
    bool tab2Shown = secondColumn;
    switch (kbLayoutType) {
    case KeyBindingLayoutType::SingleKeyboardAndController:
    case KeyBindingLayoutType::DuoKeyboardAndController:
        tab1 = mobile ? GetControllerString(ControllerKind::Joystick, 1, true)
                      : GetControllerString(ControllerKind::Keyboard, 0, false);
        tab2 = mobile ? GetControllerString(ControllerKind::Joystick, 2, true)
                      : GetControllerString(ControllerKind::Joystick, 0, false);
        // On a phone both tabs are pads, so the second needs two of them; elsewhere the first tab
        // is the keyboard and a single pad fills the second.
        tab2Shown = mobile ? pads > 1 : pads > 0;
        break;
    case KeyBindingLayoutType::DuoKeyboard:
        tab1 = GetControllerString(ControllerKind::Keyboard, 1, mobile);
        tab2 = GetControllerString(ControllerKind::Keyboard, 2, mobile);
        break;
    case KeyBindingLayoutType::DuoController:
        tab1 = GetControllerString(ControllerKind::Joystick, 1, mobile);
        tab2 = GetControllerString(ControllerKind::Joystick, 2, mobile);
        break;
    // Both texts stay empty here, and the tests below then leave the labels as they were.
    case KeyBindingLayoutType::Unknown:
        break;
    }
    if (auto* label = controller1Label.Get(); label && !tab1.empty())
        label->text = tab1;
    if (auto* label = controller2Label.Get(); label && !tab2.empty())
        label->text = tab2;
    if (engine::GameObject* second = controller2GO.Get())
        second->SetActive(tab2Shown);
    // The edited column's tab is lit, and pops up to its size except as the page opens.
    const engine::Color lit(0.95f, 0.7f, 0.2f, 1), unlit(0.22f, 0.24f, 0.32f, 1);
    if (auto* bg = controller1BG.Get())
        bg->color = currentPlayerIndex == 0 ? lit : unlit;
    if (auto* bg = controller2BG.Get())
        bg->color = currentPlayerIndex == 1 ? lit : unlit;
    // Starts small and grows back to full size, in any frame but the one the page was initialised
    // in. The tween ignores the time scale, so it also plays while game time is slowed or stopped.
    if (engine::ui::Image* shown = (currentPlayerIndex == 0 ? controller1BG : controller2BG).Get();
        shown && engine::Time::frameCount() != initFrame) {
        engine::Transform* t = shown->transform();
        t->SetLocalScale({startScale, startScale, 1});
        TweenExt::TweenScale(t, {1, 1, 1}, kPopSeconds).SetEase(engine::Easing::OutBack).SetIgnoreTimeScale();
    }
    if (auto* label = presetLabel.Get())
        label->text =
            GetPresetLabel(GameSettings::instance()->KeyBindingPreset, pads, engine::Application::isPhone());
    // Comes last because it reads whether the second tab is active and which column is edited,
    // both settled above.
    UpdateNavigation();
}

// Adds DIRTY_MARK while there are unsaved edits. Whoever changes haveUnsavedPreset calls this
// afterwards while the page stays open, as nothing refreshes the label by itself.
void KeyBindingPanel::UpdateSaveButtonLabel() {
    const std::string text = Translate("game settings/save") + (haveUnsavedPreset ? DIRTY_MARK : "");
    if (auto* label = saveButtonLabel.Get())
        label->text = text;
    // Many steps call this without changing the text, so the trace gets a line only when the label
    // differs from the last one written.
    if (text != shownSaveLabel_) {
        shownSaveLabel_ = text;
        PlayTrace::Write("menu", "key binding save " + PlayTrace::Quote(text));
    }
}

// Joins from the left: three bindings give the first two put through AND_FORMAT, and that result
// put through it again with the third. No bindings give an empty text, which RedrawBindingUI takes
// as unbound.
std::string KeyBindingPanel::GlyphsOf(const std::vector<const ElementMap*>& bindings,
                                      ControllerKind kind) const {
    std::string text;
    for (const ElementMap* e : bindings) {
        const std::string glyph =
            engine::input::FormatElementName(kind, e->elementType, e->elementIdentifierId);
        text = text.empty() ? glyph : fmt::format(AND_FORMAT, text, glyph);
    }
    return text;
}

void KeyBindingPanel::RedrawBindingUI() {
    InputMapping& mapping = InputMapping::Get();
    if (!mapping.isReady())
        return;
    // Both columns are read from this one player's maps; the second column is a matter of the
    // layout, not of a second input player.
    InputPlayer& player = mapping.GetPlayer(0);
    const auto& pads = mapping.joysticks();
    const bool mobile = engine::Application::isPhone();
    for (const auto& ref : cells) {
        KeyBindingCell* cell = ref.Get();
        if (!cell)
            continue;
        // A cell whose action the catalog does not know is shown blank instead of keeping an old
        // text.
        const auto* action = player.catalog().Find(ActionOf(cell->bindingActionKey));
        if (!action) {
            cell->SetTexts("", "");
            continue;
        }
        std::vector<const ElementMap*> keys;
        // Only keys bound as buttons count, the same choice EditedBinding makes, so that what is
        // shown is also what gets replaced.
        for (const ElementMap* e : player.ElementMapsWithAction(mapping.keyboard(), action->id))
            if (e->elementType == engine::input::ElementType::Button)
                keys.push_back(e);
        keys = DistinctElements(std::move(keys));
        // Gives an empty text when that pad is not connected, so the layouts below need not check
        // the number of pads.
        auto padBindings = [&](size_t index) {
            return index < pads.size()
                       ? GlyphsOf(DistinctElements(player.ElementMapsWithAction(*pads[index], action->id)),
                                  ControllerKind::Joystick)
                       : std::string();
        };
        std::string a, b;
        switch (kbLayoutType) {
        case KeyBindingLayoutType::SingleKeyboardAndController:
        case KeyBindingLayoutType::DuoKeyboardAndController:
            if (mobile) {
                a = padBindings(0);
            } else {
                a = GlyphsOf(keys, ControllerKind::Keyboard);
                b = padBindings(0);
            }
            break;
        // Both players' keys sit in the same keyboard map, and only their order tells them apart:
        // the first key found for the action is the left column's, the second the right one's.
        case KeyBindingLayoutType::DuoKeyboard:
            // A binding held back by modifier keys is a cleared one in this layout.
            if (keys.size() > 0 && !HasModifiers(*keys[0]))
                a = GlyphsOf({keys[0]}, ControllerKind::Keyboard);
            if (keys.size() > 1 && !HasModifiers(*keys[1]))
                b = GlyphsOf({keys[1]}, ControllerKind::Keyboard);
            break;
        case KeyBindingLayoutType::DuoController:
            a = padBindings(0);
            b = padBindings(1);
            break;
        case KeyBindingLayoutType::Unknown:
            break;
        }
        // A cell bound only in the second column is given index 1; otherwise it takes the column
        // being edited.
        cell->playerIndex = a.empty() && !b.empty() ? 1 : currentPlayerIndex;
        cell->SetTexts(a, b);
    }
}

// ---- listening

Controller* KeyBindingPanel::EditedController() const {
    // Picks the device whose press the edited column waits for. It is null when the column belongs
    // to a pad that is not connected, and no binding may start then.
    InputMapping& mapping = InputMapping::Get();
    const auto& pads = mapping.joysticks();
    switch (kbLayoutType) {
    case KeyBindingLayoutType::DuoKeyboard:
    case KeyBindingLayoutType::Unknown:
        return &mapping.keyboard();
    case KeyBindingLayoutType::DuoController:
        return size_t(currentPlayerIndex) < pads.size() ? pads[size_t(currentPlayerIndex)] : nullptr;
    default:
        // In the keyboard and gamepad layouts the first column is the keyboard and the second the
        // first pad; a phone edits the first pad in both cases.
        if (engine::Application::isPhone() || currentPlayerIndex != 0)
            return pads.empty() ? nullptr : pads.front();
        return &mapping.keyboard();
    }
}

const ElementMap* KeyBindingPanel::EditedBinding(const ControllerMap& map, int actionId) const {
    auto bindings = map.ElementMapsWithAction(actionId);
    // A direction's action may be bound to other kinds of elements too; with those left out, the
    // index below counts keys only.
    if (map.controllerKind == ControllerKind::Keyboard)
        std::erase_if(bindings, [](const ElementMap* e) {
            return e->elementType != engine::input::ElementType::Button;
        });
    // With two keyboards the column picks the binding by its place. If the second column is edited
    // and the action has one key, the result is null, and the press is added as a new binding
    // instead of replacing the first player's.
    const size_t index = kbLayoutType == KeyBindingLayoutType::DuoKeyboard ? size_t(currentPlayerIndex) : 0;
    return index < bindings.size() ? bindings[index] : nullptr;
}

// Finds the map again from kind, controller and category, so a context holds no pointer to it.
// Null if the mapping has gone or has no such map, for instance after a disconnect.
ControllerMap* KeyBindingPanel::MapOf(const MapperContext& context) const {
    InputMapping* mapping = InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return nullptr;
    return mapping->GetPlayer(0).FindControllerMap(context.kind, context.controllerId, context.categoryId, 0);
}

// Switches off the menu's key maps, navigation, mouse and touch together, so that the key being
// bound does not also move or click something. inputOff_ remembers it for StopMappers. The event
// system is set even when the mapping is not ready.
void KeyBindingPanel::SetInputWhenListening(bool enabled) {
    inputOff_ = !enabled;
    if (InputMapping* mapping = InputMapping::TryGet(); mapping && mapping->isReady())
        mapping->GetPlayer(0).SetMapsEnabled(enabled, "UI");
    EventSystem& events = EventSystem::Get();
    events.sendNavigationEvents = enabled;
    events.allowMouseInput = enabled;
    events.allowTouchInput = enabled;
}

void KeyBindingPanel::OnKeyBindingStartListening(KeyBindingCell* listened) {
    InputMapping& mapping = InputMapping::Get();
    // The event reaches every open panel, so only the cell's own one answers. The frame test keeps
    // the press that ended one binding from starting the next at once.
    if (!listened || listened->panel.Get() != this || inBinding ||
        engine::Time::frameCount() == bindingEndFrame || !mapping.isReady())
        return;
    KeyBindingCell& cell = *listened;
    // No controller for the column: a phone without a pad, or the two-pad layout's missing pad.
    if (!EditedController())
        return;
    cell.SetInBinding(true);
    cell.PlayInBinding();
    inBinding = true;
    inBindingCount = 0;
    assignFrame_ = -1;
    // Set before StartListening, which picks the cell up again from here after its delay.
    currentCell_ = &cell;
    inputMapperContexts_.clear();
    SetInputWhenListening(false);
    // Also cancels the delayed return of input from the binding before, which would otherwise
    // switch the menu back on in the middle of this one.
    listeningTasks_.Cancel();
    listeningTasks_ = engine::CancellationTokenSource();
    StartListening().Forget();
}

// Mappers are made on first use and kept for later bindings. The reference is meant for use before
// the next call, which may grow the list.
KeyBindingPanel::Listening& KeyBindingPanel::GetInputMapper(size_t index) {
    while (listening_.size() <= index)
        listening_.emplace_back();
    Listening& slot = listening_[index];
    if (!slot.mapper)
        slot.mapper = std::make_unique<InputMapper>();
    return slot;
}

engine::Task<void> KeyBindingPanel::StartListening() {
    // Lets the press that clicked the cell pass, so that it is not taken as the new binding.
    co_await GameUtil::TaskDelay(kListenDelay, true, engine::Timing::Update, listeningTasks_.Token());
    KeyBindingCell* cell = currentCell_.Get();
    Controller* controller = inBinding ? EditedController() : nullptr;
    // The cell may be destroyed or the pad unplugged during the wait. Ending here restores the
    // cell's look and brings input back.
    if (!cell || !controller) {
        EndListening();
        co_return;
    }
    InputPlayer& player = InputMapping::Get().GetPlayer(0);
    // One mapper per action, all waiting at the same time, so a cell that stands for several
    // actions is rebound in one go. An unknown action is logged and skipped without stopping the
    // others.
    for (const std::string& name : ActionsOf(cell->bindingActionKey)) {
        const auto* action = player.catalog().Find(name);
        if (!action) {
            engine::Log::Warning("Key binding: the cell \"{}\" names the unknown action \"{}\"",
                                 cell->bindingActionKey, name);
            continue;
        }
        ControllerMap* map =
            player.FindControllerMap(controller->type(), controller->id(), action->categoryId, 0);
        // A controller without a map for the action's category gets an empty one, so that the
        // press has somewhere to go.
        if (!map) {
            ControllerMap fresh;
            fresh.controllerKind = controller->type();
            fresh.controllerId = controller->id();
            fresh.categoryId = action->categoryId;
            map = &player.AddControllerMap(std::move(fresh));
        }
        MapperContext context;
        context.actionName = name;
        context.actionId = action->id;
        context.kind = controller->type();
        context.controllerId = controller->id();
        context.categoryId = action->categoryId;
        // If nothing is bound yet, replaceId keeps its default; OnStopped takes only values from 0
        // up as a binding to clear.
        if (const ElementMap* existing = EditedBinding(*map, action->id))
            context.replaceId = existing->id;
        // Left out for two keyboards, where the action's other key belongs to the other player.
        if (kbLayoutType != KeyBindingLayoutType::DuoKeyboard) {
            // One binding per action and controller: the first is replaced, the others go.
            std::vector<int> further;
            // The ids are gathered first, because deleting during the walk would change the list
            // being walked.
            for (const ElementMap* e : map->ElementMapsWithAction(action->id))
                if (e->id != context.replaceId && (map->controllerKind != ControllerKind::Keyboard ||
                                                   e->elementType == engine::input::ElementType::Button))
                    further.push_back(e->id);
            for (int id : further)
                map->DeleteElementMap(id);
        }
        // A context and its mapper share this index, and the handlers find both by it, so the two
        // lists must stay in step.
        const size_t index = inputMapperContexts_.size();
        inputMapperContexts_.push_back(context);
        Listening& slot = GetInputMapper(index);
        slot.mappedId =
            slot.mapper->inputMapped.Add([this, index](const ElementMap& e) { OnMapped(index, e); });
        slot.stoppedId = slot.mapper->stopped.Add([this, index] { OnStopped(index); });
        InputMapper::Context mapperContext;
        mapperContext.actionId = action->id;
        mapperContext.controllerMap = map;
        mapperContext.elementMapId = context.replaceId;
        // A mapper that does not start will report nothing, so its handlers and its context are
        // taken away again and the next action gets the same index.
        if (!slot.mapper->Start(mapperContext)) {
            slot.mapper->inputMapped.Remove(slot.mappedId);
            slot.mapper->stopped.Remove(slot.stoppedId);
            inputMapperContexts_.pop_back();
            continue;
        }
        ++inBindingCount;
    }
    // With no mapper running no stop will arrive to finish the binding, so it is finished here.
    if (inBindingCount == 0)
        EndListening();
}

// Only records the press. The axis bindings and the redraw wait for OnStopped, which also handles
// a mapper that got no press.
void KeyBindingPanel::OnMapped(size_t index, const ElementMap& mapped) {
    if (!inBinding || index >= inputMapperContexts_.size())
        return;
    MapperContext& context = inputMapperContexts_[index];
    // A copy: the map's element list changes afterwards.
    context.binding = mapped;
    context.assigned = true;
    assignFrame_ = engine::Time::frameCount();
    const std::string glyph =
        engine::input::FormatElementName(context.kind, mapped.elementType, mapped.elementIdentifierId);
    PlayTrace::Write("menu", fmt::format("key binding {} {}", PlayTrace::Quote(context.actionName),
                                         PlayTrace::Quote(glyph)));
    haveUnsavedPreset = true;
    UpdateSaveButtonLabel();
}

// Called for a press as well as for a wait that ran out; context.assigned tells the two apart. The
// last mapper of the cell to stop does the closing work for all of them.
void KeyBindingPanel::OnStopped(size_t index) {
    if (!inBinding || index >= inputMapperContexts_.size())
        return;
    Listening& slot = listening_[index];
    slot.mapper->inputMapped.Remove(slot.mappedId);
    slot.mapper->stopped.Remove(slot.stoppedId);
    MapperContext& context = inputMapperContexts_[index];
    if (!context.assigned) {
        // Nothing pressed in time: this mapper's binding is cleared. Only its own: another mapper of
        // the cell may have taken a press.
        if (ControllerMap* map = MapOf(context); map && context.replaceId >= 0) {
            // Looked up again, since the binding may be gone by now; only one that is really there
            // counts as an unsaved change.
            const auto& elements = map->elementMaps();
            auto it = std::find_if(elements.begin(), elements.end(),
                                   [&](const ElementMap& e) { return e.id == context.replaceId; });
            if (it != elements.end()) {
                haveUnsavedPreset = true;
                // Deleting would shift the places: with A for the first player and J for the
                // second, removing A would make J the first player's key.
                if (kbLayoutType == KeyBindingLayoutType::DuoKeyboard) {
                    // It keeps its place as the column's binding but no longer fires alone.
                    ElementAssignment a = AssignmentOf(*it);
                    // The three modifiers keep the key from firing by itself, and RedrawBindingUI
                    // shows it as blank. The assignment still has the old element's id, so it is
                    // changed in place.
                    a.modifierKeys = {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LGUI, SDL_SCANCODE_LALT};
                    map->ReplaceOrCreateElementMap(a);
                } else {
                    map->DeleteElementMap(context.replaceId);
                }
            }
        }
        PlayTrace::Write("menu", fmt::format("key binding {} cleared", PlayTrace::Quote(context.actionName)));
    }
    UpdateSaveButtonLabel();
    bindingEndFrame = engine::Time::frameCount();
    // While another mapper still listens the cell stays in binding: of two actions, the first to
    // stop returns here and the second carries on below.
    for (size_t i = 0; i < inputMapperContexts_.size() && i < listening_.size(); ++i)
        if (listening_[i].mapper && listening_[i].mapper->status() == InputMapper::Status::Listening)
            return;
    // The old half of the axis goes for cleared actions too, so a direction without a key no
    // longer moves through its axis. Removal comes first, or it would delete the half just bound.
    for (const MapperContext& c : inputMapperContexts_) {
        RemoveAxisBind(c);
        if (c.assigned)
            BindButtonToAxis(c);
    }
    EndListening();
}

namespace {
// "Move Left" → the axis and the pole it also drives.
std::optional<AxisPart> AxisOfAction(const std::string& action) {
    // The reverse of ActionsOf: the five characters of "Move " are replaced by the prefix, so
    // "Move Left" is looked up as "D-Left". "Move Horizontal" matches no direction and gives
    // nullopt.
    return action.rfind("Move ", 0) == 0 ? AxisOf(KeyBindingPanel::DIR_PRE + action.substr(5)) : std::nullopt;
}
} // namespace

// Clears the axis bindings of one pole in the context's map, so rebinding left does not touch
// right. Actions that are no direction, a missing map or an unknown axis end it quietly.
void KeyBindingPanel::RemoveAxisBind(const MapperContext& context) {
    auto part = AxisOfAction(context.actionName);
    ControllerMap* map = part ? MapOf(context) : nullptr;
    const auto* axis = map ? InputMapping::Get().GetPlayer(0).catalog().Find(part->axis) : nullptr;
    if (!axis)
        return;
    // Ids first, deletion afterwards, as the walk must not see the list change.
    std::vector<int> old;
    for (const ElementMap* e : map->ElementMapsWithAction(axis->id))
        if (e->axisContribution == part->pole)
            old.push_back(e->id);
    for (int id : old)
        map->DeleteElementMap(id);
}

// Binds the element just pressed a second time, to the axis action, so that a direction works both
// as a button and as half of an axis.
void KeyBindingPanel::BindButtonToAxis(const MapperContext& context) {
    auto part = AxisOfAction(context.actionName);
    ControllerMap* map = part ? MapOf(context) : nullptr;
    const auto* axis = map ? InputMapping::Get().GetPlayer(0).catalog().Find(part->axis) : nullptr;
    if (!axis)
        return;
    ElementAssignment a = AssignmentOf(context.binding);
    // Without this the button's own binding, whose id was copied, would be rewritten as the axis
    // one.
    a.elementMapId = -1;
    a.actionId = axis->id;
    a.axisContribution = part->pole;
    // No modifiers are carried over, so the axis half answers to the key alone.
    a.modifierKeys = {engine::input::kNoKey, engine::input::kNoKey, engine::input::kNoKey};
    // A button has no direction of its own, so its range is taken from the pole: "Move Left" gives
    // a negative contribution and a negative range. An axis element keeps the range it was mapped
    // with.
    if (a.elementType == engine::input::ElementType::Button)
        a.axisRange = part->pole == engine::input::Pole::Negative ? engine::input::AxisRange::Negative
                                                                  : engine::input::AxisRange::Positive;
    map->ReplaceOrCreateElementMap(a);
}

// Closes a binding whether or not anything was bound. The cell may have been destroyed meanwhile,
// hence the test. Input does not return here but after a delay, so that the key still held down
// does not work the menu.
void KeyBindingPanel::EndListening() {
    inBinding = false;
    inBindingCount = 0;
    bindingEndFrame = engine::Time::frameCount();
    if (KeyBindingCell* cell = currentCell_.Get()) {
        cell->SetInBinding(false);
        cell->StopInBinding();
    }
    RedrawBindingUI();
    UpdateSaveButtonLabel();
    InputBackAfterDelay().Forget();
}

engine::Task<void> KeyBindingPanel::InputBackAfterDelay() {
    // The token ends this wait when a new binding starts or StopMappers runs; the first wants
    // input to stay off, the second restores it itself.
    co_await GameUtil::TaskDelay(kListenDelay, true, engine::Timing::Update, listeningTasks_.Token());
    SetInputWhenListening(true);
}

// Breaks a binding off without a result: bindings not yet replaced stay as they are. Harmless when
// nothing is running, so the closing and connection handlers call it without a test.
void KeyBindingPanel::StopMappers() {
    listeningTasks_.Cancel();
    listeningTasks_ = engine::CancellationTokenSource();
    for (Listening& slot : listening_) {
        if (!slot.mapper)
            continue;
        // Handlers go before Stop, because a stop reported to OnStopped without a press would
        // clear the player's binding.
        slot.mapper->inputMapped.Remove(slot.mappedId);
        slot.mapper->stopped.Remove(slot.stoppedId);
        slot.mapper->Stop();
    }
    if (inBinding) {
        inBinding = false;
        inBindingCount = 0;
        if (KeyBindingCell* cell = currentCell_.Get()) {
            cell->SetInBinding(false);
            cell->StopInBinding();
        }
    }
    // Outside the block above on purpose: after EndListening the binding is over, but input stays
    // off until the delay ends, and that delay was cancelled at the top.
    if (inputOff_)
        SetInputWhenListening(true);
}

void KeyBindingPanel::OnControllerPreDisconnect(Controller& controller) {
    // Before the mappers see their pad leave: a mapper stopped by it must not clear a binding.
    if (inBinding && controller.type() == ControllerKind::Joystick)
        StopMappers();
}

void KeyBindingPanel::OnControllerConnectionChanged() {
    // Binding, list and question are all closed first, since the controllers and presets they were
    // opened for may no longer fit.
    StopMappers();
    HidePresetList();
    if (ZuriConfirmDialog* dialog = confirmDialog.Get();
        dialog && (inExitConfirm || inDeleteConfirm || inResetConfirm))
        dialog->OnCancel();
    // This layout gives a pad to each column, so a pad coming or going returns to preset 1, which
    // also drops unsaved edits. The other layouts only refresh and keep them.
    if (kbLayoutType == KeyBindingLayoutType::DuoController) {
        OnKeyBindingPresetChanged(1);
        return;
    }
    UpdatePresetNode();
    RedrawBindingUI();
}

// ---- presets

void KeyBindingPanel::OnKeyBindingPresetChanged(int presetNumber) {
    // The setting is stored before the reload, because Load takes no number and the setting is
    // what names the preset.
    GameSettings& settings = *GameSettings::instance();
    settings.KeyBindingPreset = presetNumber;
    settings.SaveKeyBindingPreset();
    PresetReload();
}

void KeyBindingPanel::SelectPlayer1() {
    if (inBinding)
        return;
    currentPlayerIndex = 0;
    UpdatePresetNode();
    RedrawBindingUI();
}

void KeyBindingPanel::SelectPlayer2() {
    if (inBinding)
        return;
    // Only a wish: UpdatePresetNode sets it back to 0 when the layout has no second column.
    currentPlayerIndex = 1;
    UpdatePresetNode();
    RedrawBindingUI();
}

void KeyBindingPanel::OnLastActiveControllerChange(Controller& controller) {
    // Ignored during a binding, as the press being bound would otherwise move the edited column
    // away from under it.
    if (inBinding || controller.type() == ControllerKind::Mouse ||
        controller.type() == ControllerKind::Custom)
        return;
    switch (kbLayoutType) {
    case KeyBindingLayoutType::SingleKeyboardAndController:
    case KeyBindingLayoutType::DuoKeyboardAndController:
        // The edited column follows the device in the player's hands. With two keyboards the
        // device cannot tell the columns apart, so that layout falls to the default and keeps the
        // chosen one.
        currentPlayerIndex = controller.type() == ControllerKind::Joystick ? 1 : 0;
        break;
    case KeyBindingLayoutType::DuoController: {
        const auto& pads = InputMapping::Get().joysticks();
        // The column is the pad's place among the joysticks; a keyboard is not found there and
        // leaves the column as it is.
        auto it = std::find(pads.begin(), pads.end(), &controller);
        if (it != pads.end())
            currentPlayerIndex = int(it - pads.begin());
        break;
    }
    default:
        return;
    }
    UpdatePresetNode();
    RedrawBindingUI();
}

void KeyBindingPanel::NextPreset() {
    if (inBinding)
        return;
    InputMapping& mapping = InputMapping::Get();
    const auto offered = OfferedPresets(
        mapping.keyboard().enabled, int(mapping.joysticks().size()), engine::Application::isPhone(),
        FindCustomPresets(engine::save::ResolvePath(KeyBindingDataStore::FOLDER)));
    const int current = GameSettings::instance()->KeyBindingPreset;
    // Finds the first offered number above the current one, even if the current one is not
    // offered: from 1, 2, 5 the preset after 3 is 5, and after 5 it wraps round to 1.
    auto it = std::upper_bound(offered.begin(), offered.end(), current);
    OnKeyBindingPresetChanged(it == offered.end() ? offered.front() : *it);
}

void KeyBindingPanel::ShowPresetList() {
    KeyBindingPresetListPanel* list = presetListPanel.Get();
    if (inBinding || !list)
        return;
    InputMapping& mapping = InputMapping::Get();
    const int pads = int(mapping.joysticks().size());
    const bool mobile = engine::Application::isPhone();
    const auto numbers =
        OfferedPresets(mapping.keyboard().enabled, pads, mobile,
                       FindCustomPresets(engine::save::ResolvePath(KeyBindingDataStore::FOLDER)));
    // Labels run parallel to numbers, one for one, as the list receives the two separately.
    std::vector<std::string> labels;
    for (int n : numbers)
        labels.push_back(GetPresetLabel(n, pads, mobile));
    list->Show(numbers, labels, GameSettings::instance()->KeyBindingPreset);
}

// Closes the list only if it is showing, so callers need not know its state.
void KeyBindingPanel::HidePresetList() {
    if (KeyBindingPresetListPanel* list = presetListPanel.Get(); list && list->gameObject()->activeSelf())
        list->Close();
}

// Reads the chosen preset back from the data store and so discards unsaved edits. The layout may
// differ afterwards, hence the tabs are updated before the cells are redrawn.
void KeyBindingPanel::PresetReload() {
    haveUnsavedPreset = false;
    if (KeyBindingDataStore* s = store())
        s->Load();
    UpdatePresetNode();
    RedrawBindingUI();
    UpdateSaveButtonLabel();
    KeyBindingDataStore::CheckPlayerAssignments();
}

void KeyBindingPanel::CopyCurrentLayout() {
    if (inBinding)
        return;
    KeyBindingDataStore* s = store();
    if (!s)
        return;
    // The live maps are saved under a new number, so unsaved edits go into the copy and the preset
    // copied from keeps its last saved state. The setting must name the new number before Save,
    // which takes none.
    const int number =
        NextCopyNumber(FindCustomPresets(engine::save::ResolvePath(KeyBindingDataStore::FOLDER)));
    GameSettings& settings = *GameSettings::instance();
    settings.KeyBindingPreset = number;
    settings.SaveKeyBindingPreset();
    s->Save();
    PresetReload();
    const std::string path = KeyBindingDataStore::GetFilePath(number);
    // The backup is what ResetCurrentLayout later restores a custom preset from. If it cannot be
    // written, this is logged and the copy itself stays in use.
    if (engine::save::FileExists(path)) {
        try {
            engine::save::CopyFile(path, KeyBindingDataStore::GetBackupPath(path));
        } catch (const std::exception& error) {
            engine::Log::Error("Key binding: the backup of \"{}\" could not be written: {}", path,
                               error.what());
        }
    }
    if (auto* label = operationLabel.Get())
        label->text = Translate("game settings/kb copy success");
}

void KeyBindingPanel::TryDeteleCurrentLayout() {
    // A preset without a file has nothing to delete, so no question is asked.
    if (inBinding || !engine::save::FileExists(KeyBindingDataStore::GetFilePath()))
        return;
    // With a dialog the deletion waits for OnZuriConfirmDialogYes, which knows it by this flag;
    // without one it happens at once.
    if (ZuriConfirmDialog* dialog = confirmDialog.Get()) {
        inDeleteConfirm = true;
        dialog->Enter(deletePresetStyle);
        return;
    }
    DeleteCurrentLayout();
}

void KeyBindingPanel::DeleteCurrentLayout() {
    const std::string path = KeyBindingDataStore::GetFilePath();
    if (!engine::save::FileExists(path))
        return;
    try {
        VeskSave::DeleteFile(path);
        // The backup goes with its preset, because NextCopyNumber hands the freed number out
        // again.
        const std::string backup = KeyBindingDataStore::GetBackupPath(path);
        if (engine::save::FileExists(backup))
            engine::save::DeleteFile(backup);
    } catch (const std::exception& error) {
        // On a failure the preset stays selected and no success text appears.
        engine::Log::Error("Key binding: \"{}\" could not be deleted: {}", path, error.what());
        return;
    }
    OnKeyBindingPresetChanged(1);
    if (auto* label = operationLabel.Get())
        label->text = Translate("game settings/kb delete success");
}

void KeyBindingPanel::TryResetCurrentLayout() {
    if (inBinding)
        return;
    if (ZuriConfirmDialog* dialog = confirmDialog.Get()) {
        inResetConfirm = true;
        dialog->Enter(resetPresetStyle);
        return;
    }
    ResetCurrentLayout();
}

void KeyBindingPanel::ResetCurrentLayout() {
    const int number = GameSettings::instance()->KeyBindingPreset;
    const std::string path = KeyBindingDataStore::GetFilePath(number);
    const std::string backup = KeyBindingDataStore::GetBackupPath(path);
    try {
        // A built-in preset is reset by deleting its file, a custom one by restoring the backup
        // made when it was copied. With neither at hand nothing changes, and PresetReload below
        // does the loading.
        if (KeyBindingDataStore::HasBuiltIn(number)) {
            // The next load copies the shipped preset anew.
            VeskSave::DeleteFile(path);
        } else if (engine::save::FileExists(backup)) {
            VeskSave::DeleteFile(path);
            engine::save::CopyFile(backup, path);
        } else {
            return;
        }
    } catch (const std::exception& error) {
        engine::Log::Error("Key binding: \"{}\" could not be reset: {}", path, error.what());
        return;
    }
    PresetReload();
    if (auto* label = operationLabel.Get())
        label->text = Translate("game settings/kb reset success");
}

void KeyBindingPanel::Save() {
    // A binding in progress has to end first, so that a half-changed map is not written.
    if (inBinding)
        return;
    haveUnsavedPreset = false;
    if (KeyBindingDataStore* s = store())
        s->Save();
    UpdateSaveButtonLabel();
}

void KeyBindingPanel::OnSwappableEventSelected(std::string eventName, bool selected) {
    engine::ui::Selectable* left = nullptr;
    // Copy and reset are missing here, so selecting them changes the hint but not the way left.
    if (eventName == NAV_CONTROLLER_1)
        left = navController1.Get();
    else if (eventName == NAV_CONTROLLER_2)
        left = navController2.Get();
    else if (eventName == NAV_PRESET)
        left = navPreset.Get();
    else if (eventName == NAV_SAVE)
        left = navSave.Get();
    else if (eventName == OPERATION_DELETE)
        left = navDelete.Get();
    // Only a selection moves it: leaving the control keeps the way back to it.
    if (left && selected) {
        // Only the left column and the reset cell lead out to the left, so only they are changed.
        // The link lasts until UpdateNavigation next points them back to the tab.
        for (const auto& ref : cellColumn1)
            if (engine::ui::Selectable* cell = ref.Get())
                cell->navigation.selectOnLeft = left;
        if (engine::ui::Selectable* reset = resetCell.Get())
            reset->navigation.selectOnLeft = left;
    }
    auto* label = operationLabel.Get();
    if (!label)
        return;
    // The hint goes when its control is left. Controls without a hint of their own, such as the
    // tabs, write nothing when selected.
    if (!selected) {
        label->text.clear();
        return;
    }
    if (eventName == OPERATION_DELETE)
        label->text = Translate("game settings/kb delete oepration");
    else if (eventName == OPERATION_COPY)
        label->text = Translate("game settings/kb copy operation");
    else if (eventName == OPERATION_RESET)
        label->text = Translate("game settings/kb reset operation");
}

void KeyBindingPanel::OpenInputMapper() {
    VeInputMapper* opener = VeInputMapper::FindInLoadedScenes();
    if (inBinding || !opener || opener->isOpen())
        return;
    // The screen may outlive the page, so the handler holds references that it tests and not a
    // bare this.
    engine::Ref<KeyBindingPanel> self(this);
    // The id exists only once Add has returned, after the handler was made. Sharing the integer
    // lets the handler read it later and remove itself, so it runs for one closing only.
    auto closedId = std::make_shared<int>(0);
    *closedId = opener->mapperClosed.Add(
        [self, closedId, openerRef = engine::Ref<VeInputMapper>(opener)](bool changed) {
            if (VeInputMapper* o = openerRef.Get())
                o->mapperClosed.Remove(*closedId);
            KeyBindingPanel* panel = self.Get();
            if (!panel || !panel->gameObject()->activeInHierarchy())
                return;
            // Update compares this with the current frame, so the cancel press that closed the
            // screen does not also leave the page.
            panel->mapperClosedFrame_ = engine::Time::frameCount();
            if (changed)
                panel->haveUnsavedPreset = true;
            panel->RedrawBindingUI();
            panel->UpdateSaveButtonLabel();
        });
    opener->OpenMapper();
}

// ---- leaving

void KeyBindingPanel::Update() {
    // Decides who answers a cancel press, from the topmost layer down: a running binding, the
    // control-mapper screen, the preset list, an open question, and last the page itself.
    if (initFrame < 0 || inBinding || engine::Time::frameCount() <= initFrame)
        return;
    // The control-mapper screen answers the cancel itself, also the one that closes it.
    if (VeInputMapper* opener = VeInputMapper::FindInLoadedScenes();
        opener && (opener->isOpen() || mapperClosedFrame_ == engine::Time::frameCount()))
        return;
    // An open preset list answers the cancel itself.
    if (KeyBindingPresetListPanel* list = presetListPanel.Get(); list && list->gameObject()->activeSelf())
        return;
    if (!UiActions::Down(VeInputManager::BUTTON_UI_CANCEL))
        return;
    if (ZuriConfirmDialog* dialog = confirmDialog.Get();
        dialog && (inExitConfirm || inDeleteConfirm || inResetConfirm)) {
        dialog->OnCancel();
        return;
    }
    engine::GameObject* selected = EventSystem::Get().currentSelectedGameObject();
    // From a cell, cancel goes to the Save button first; a second press, no longer on a cell,
    // leaves the page.
    for (const auto& ref : cells)
        if (KeyBindingCell* cell = ref.Get(); cell && selected == cell->gameObject()) {
            EventSystem::Get().SetSelectedGameObject(saveButton.Get());
            return;
        }
    TryExit();
}

void KeyBindingPanel::TryExit() {
    // A question open answers first (a click on Back beside it too).
    if (inBinding || inExitConfirm || inDeleteConfirm || inResetConfirm)
        return;
    // Asks only when edits would be lost. Without a dialog there is no one to ask, and the page
    // closes at once.
    if (haveUnsavedPreset) {
        if (ZuriConfirmDialog* dialog = confirmDialog.Get()) {
            inExitConfirm = true;
            dialog->Enter(exitUnsavedPresetStyle);
            return;
        }
    }
    Exit();
}

void KeyBindingPanel::Exit() {
    PlayTrace::Write("menu", "key binding close");
    // Switching the page off comes before handing the selection back, so the control that opened
    // it is selected after the page has gone.
    gameObject()->SetActive(false);
    EventSystem::Get().SetSelectedGameObject(selectedGOCache_.Get());
    KeyBindingDataStore::CheckPlayerAssignments();
}

void KeyBindingPanel::OnZuriConfirmDialogYes() {
    if (inDeleteConfirm || inResetConfirm) {
        // Noted before both flags are cleared, since the button to select and the action to run
        // still depend on it.
        const bool deleting = inDeleteConfirm;
        inDeleteConfirm = inResetConfirm = false;
        if (ZuriConfirmDialog* dialog = confirmDialog.Get())
            dialog->Exit();
        EventSystem::Get().SetSelectedGameObject(deleting ? deleteButton.Get() : resetButton.Get());
        if (deleting)
            DeleteCurrentLayout();
        else
            ResetCurrentLayout();
        return;
    }
    // An answer that belongs to none of this page's questions is ignored.
    if (!inExitConfirm)
        return;
    inExitConfirm = false;
    if (ZuriConfirmDialog* dialog = confirmDialog.Get())
        dialog->Exit();
    // Leaving without saving drops the changes: the preset is read back from its file.
    if (KeyBindingDataStore* s = store())
        s->Load();
    haveUnsavedPreset = false;
    Exit();
}

void KeyBindingPanel::OnZuriConfirmDialogNo() {
    if (inDeleteConfirm || inResetConfirm) {
        // Chosen before the flags are cleared; the selection returns to the button that asked the
        // question.
        engine::GameObject* button = inDeleteConfirm ? deleteButton.Get() : resetButton.Get();
        inDeleteConfirm = inResetConfirm = false;
        if (ZuriConfirmDialog* dialog = confirmDialog.Get())
            dialog->Exit();
        EventSystem::Get().SetSelectedGameObject(button);
        return;
    }
    if (!inExitConfirm)
        return;
    inExitConfirm = false;
    if (ZuriConfirmDialog* dialog = confirmDialog.Get())
        dialog->Exit();
    // The player stays on the page with the edits still unsaved, and starts again from the first
    // cell.
    EventSystem::Get().SetSelectedGameObject(firstSelectable.Get());
}

// Leads to the same state as a no, except that the selection is set before the dialog is told to
// exit.
void KeyBindingPanel::OnZuriConfirmDialogCancel() {
    if (inDeleteConfirm || inResetConfirm) {
        engine::GameObject* button = inDeleteConfirm ? deleteButton.Get() : resetButton.Get();
        inDeleteConfirm = inResetConfirm = false;
        EventSystem::Get().SetSelectedGameObject(button);
        if (ZuriConfirmDialog* dialog = confirmDialog.Get())
            dialog->Exit();
        return;
    }
    if (!inExitConfirm)
        return;
    inExitConfirm = false;
    EventSystem::Get().SetSelectedGameObject(firstSelectable.Get());
    if (ZuriConfirmDialog* dialog = confirmDialog.Get())
        dialog->Exit();
}
