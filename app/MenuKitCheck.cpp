/*
 * Assembles a menu scene in code and then watches it by polling. Build creates the objects and
 * hands the row container, the order updater and the dialog to one component. Start initialises
 * the rows and records their values, and Update compares the selection and the row values with
 * those last seen, sending differences to the log and the play trace. Submit on a row opens a
 * question whose answer comes back as a game event and ends in Answer, which closes the dialog and
 * restores the selection. Recorded values are matched to rows by child index, so the rows must
 * keep the order that Start saw.
 */
#include "app/MenuKitCheck.h"

#include "game/ui/settings/MenuBuilder.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/rows/SESlider.h"
#include "game/ui/settings/rows/SEToggleRow.h"
#include "game/ui/settings/rows/SettingEntryArrow.h"
#include "game/ui/settings/rows/SettingEntryFromCode.h"
#include "game/ui/settings/widgets/AutoScrollRect.h"

#include "Drumel.Common/GameEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

#include <fmt/format.h>

using namespace engine;
using namespace engine::ui;

namespace {

const Color kRow(0.22f, 0.24f, 0.32f, 1);
const Color kPanel(0.12f, 0.13f, 0.18f, 1);

// Reuses the object's RectTransform if it has one, so calling this on an object that is already
// laid out moves it instead of adding a second. The pivot is left alone; callers that hang an
// object from its top edge set it afterwards.
RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt)
        rt = object->AddComponent<RectTransform>();
    // Both anchors share one point, so sizeDelta is the full size and not a margin against the
    // parent. A caller that wants stretching must move an anchor afterwards, as the volume fill
    // does.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Text* Label(GameObject* parent, const char* name, Vector2 position, Vector2 size, TextAnchor alignment) {
    GameObject* object = GameObject::Create(name, parent->transform());
    Place(object, {0.5f, 0.5f}, position, size);
    auto* text = object->AddComponent<Text>();
    text->fontSize = 22;
    text->alignment = alignment;
    // Keeps the text out of pointer hits, so that a click on a label reaches the row or button
    // behind it.
    text->raycastTarget = false;
    return text;
}

// A row: a bar with a title on the left and its value on the right.
GameObject* Row(GameObject* content, const char* name, const char* title) {
    GameObject* row = GameObject::Create(name, content->transform());
    // Hung from the top centre at offset zero, because the content's layout group sets the real
    // position. The width matches the 560 of the content.
    Place(row, {0.5f, 1}, {0, 0}, {560, 60})->pivot = {0.5f, 1};
    row->AddComponent<Image>()->color = kRow;
    row->AddComponent<LayoutElement>()->preferredHeight = 60;
    Label(row, "Title", {-130, 0}, {280, 40}, TextAnchor::MiddleLeft)->text = title;
    // Ends a gap before the right arrow begins, so that no value runs under it.
    Label(row, "Value", {130, 0}, {240, 40}, TextAnchor::MiddleRight);
    MenuBuilder::SelectionLook(row);
    return row;
}

// The arrows beside a stepped row, shown while it is selected.
GameObject* WithArrows(GameObject* row) {
    // Callers add the entry component after this returns, so its FindComponents runs with both
    // arrows already in place.
    for (bool left : {true, false}) {
        GameObject* arrow = GameObject::Create(left ? "Arrow L" : "Arrow R", row->transform());
        // Measured from the row's centre: the value label covers 10 to 250, and the right arrow,
        // 16 wide at 268, covers 260 to 276. Widening the value by more than 10 to the right would
        // run it under the arrow.
        Place(arrow, {0.5f, 0.5f}, {left ? 10.0f : 268.0f, 0}, {16, 30});
        auto* image = arrow->AddComponent<Image>();
        image->color = Color(0.95f, 0.7f, 0.2f, 1);
        auto* control = arrow->AddComponent<SettingEntryArrow>();
        control->isLeft = left;
        control->mainImage = image;
        // Keeps the arrows out of directional navigation, so that moving through the list goes
        // from row to row.
        control->navigation.mode = Navigation::Mode::None;
    }
    return row;
}

SEButton* DialogButton(GameObject* dialog, const char* name, Vector2 position) {
    GameObject* object = GameObject::Create(name, dialog->transform());
    Place(object, {0.5f, 0.5f}, position, {160, 56});
    object->AddComponent<Image>()->color = kRow;
    Label(object, "Value", {0, 0}, {150, 40}, TextAnchor::MiddleCenter);
    MenuBuilder::SelectionLook(object);
    auto* button = object->AddComponent<SEButton>();
    // Must come after the "Value" label is made: Build reads the button's valueLabel right after
    // this function returns and hands it to the dialog.
    button->FindComponents();
    return button;
}

} // namespace

// The table is static, so it is built on the first call and shared by all instances; it names
// member functions, not one object's state.
const ListenerTable& MenuKitCheck::Listeners() const {
    static const ListenerTable table{
        On<&MenuKitCheck::OnYes>("OnYes", {GameEvent::ZuriConfirmDialogYes}),
        On<&MenuKitCheck::OnNo>("OnNo", {GameEvent::ZuriConfirmDialogNo}),
    };
    return table;
}

// Needs list and order to be set and at least one row to exist, since none of them is checked
// here.
void MenuKitCheck::Start() {
    GameObject* rows = list.Get();
    for (ISettingEntry* row : rows->GetComponentsInChildren<ISettingEntry>())
        row->OnInit(false, nullptr);
    order->Refresh();
    // Taken after OnInit, so that whatever the rows set up there counts as the starting state and
    // is not reported as a change.
    values_.clear();
    for (const auto& child : rows->children())
        values_.push_back(ValueOf(child.get()));
    // Since selected_ starts as "-", the first Update sees the name "Shake" and reports it as the
    // first selection.
    EventSystem::Get().SetSelectedGameObject(rows->transform()->GetChild(0)->gameObject());
}

// Turns a row into comparable text by the first component that matches: slider, toggle, then
// setting entry. A row with none of them gives an empty string and so never reports a change.
std::string MenuKitCheck::ValueOf(GameObject* row) const {
    // Two decimals also set how fine a change is noticed: a move from 0.5 to 0.502 still reads
    // "0.50" and is not reported.
    if (auto* slider = row->GetComponent<Slider>())
        return fmt::format("{:.2f}", slider->value());
    if (auto* toggle = row->GetComponent<Toggle>())
        return toggle->isOn() ? "on" : "off";
    if (auto* entry = row->GetComponent<SettingEntry>())
        return entry->valueLabel ? entry->valueLabel->text : std::to_string(entry->currentSelectdIndex);
    return "";
}

void MenuKitCheck::Update() {
    GameObject* rows = list.Get();
    if (!rows)
        return;
    GameObject* current = EventSystem::Get().currentSelectedGameObject();
    std::string name = current ? current->name : "-";
    // Selections are compared by name, so a move between two objects of the same name would go
    // unreported. Rows therefore need distinct names.
    if (name != selected_) {
        selected_ = name;
        Log::Info("Menu Kit Check: {} selected {}", Time::frameCount(), name);
        PlayTrace::Write("ui", fmt::format("selected \"{}\"", name));
    }
    // Bounded by both the recorded values and the present children, so a row removed after Start
    // cannot cause a read past either end.
    for (size_t i = 0; i < values_.size() && int(i) < rows->transform()->childCount(); ++i) {
        GameObject* row = rows->transform()->GetChild(int(i))->gameObject();
        std::string value = ValueOf(row);
        if (value != values_[i]) {
            // Stored before reporting, so that each change is written once and not again on every
            // following frame.
            values_[i] = value;
            Log::Info("Menu Kit Check: {} value {} {}", Time::frameCount(), row->name, value);
            PlayTrace::Write("ui", fmt::format("value \"{}\" \"{}\"", row->name, value));
        }
    }
    // Return over a row asks whether to apply; the mouse's button, also bound to submit, does not.
    auto* mapping = input::InputMapping::TryGet();
    bool submit = mapping && mapping->isReady() && mapping->GetPlayer(0).GetButtonDown("UI Submit") &&
                  !Input::GetMouseButtonDown(0);
    // Only a selection inside the list may ask, and only while no question is open; submit on the
    // dialog's own buttons therefore does not open another.
    if (submit && !questionOpen && current && current->transform()->IsChildOf(rows->transform())) {
        questionOpen = true;
        // Kept so that Answer can return the selection to the row that asked.
        asker_ = current;
        LdDialogStyle style;
        style.key = kQuestionKey;
        style.mainTitle = "Apply the changes?";
        style.submitText = "Yes";
        style.cancelText = "No";
        dialog->Enter(style);
        Log::Info("Menu Kit Check: {} question {}", Time::frameCount(), style.key);
        PlayTrace::Write("ui", fmt::format("question \"{}\"", style.key));
    }
}

// Logs every answer, then acts only on one that carries this scene's key while a question is open.
// An answer with another key leaves the dialog and the selection as they are.
void MenuKitCheck::Answer(const char* answer, const std::string& key) {
    Log::Info("Menu Kit Check: {} answer {} {}", Time::frameCount(), answer, key);
    if (!questionOpen || key != kQuestionKey)
        return;
    questionOpen = false;
    dialog->Exit();
    EventSystem::Get().SetSelectedGameObject(asker_.Get());
}

void MenuKitCheck::OnYes(std::string key) {
    Answer("yes", key);
}

void MenuKitCheck::OnNo(std::string key) {
    Answer("no", key);
}

// The component is made last, because it needs the row container and the dialog built before it.
void MenuKitCheck::Build(Scene&) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.08f, 0.08f, 0.1f, 1);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    EventSystem::Get();

    // The list: a masked view of 600 x 250 with a fitted column of rows.
    GameObject* view = GameObject::Create("List View", canvas->transform());
    Place(view, {0.5f, 0.5f}, {0, 120}, {600, 250});
    view->AddComponent<Image>()->color = kPanel;
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Rows", view->transform());
    // The height starts at 0 and is set by the fitter. Five rows of 60 with four gaps of 8 make
    // 332, while 240 of the view lies below the 10 offset: the fourth row spans 204 to 264 and is
    // cut, and the fifth starts at 272, hidden until the list scrolls.
    auto* contentRect = Place(content, {0.5f, 1}, {0, -10}, {560, 0});
    contentRect->pivot = {0.5f, 1};
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 8;
    // The group only positions the rows; each keeps its own height of 60.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = contentRect;
    auto* follower = view->AddComponent<AutoScrollRect>();
    follower->viewportRectTransform = view->GetComponent<RectTransform>();
    follower->contentRectTransform = contentRect;

    WithArrows(Row(content, "Shake", "Screen shake"))->AddComponent<SEScreenShakeToggle>()->FindComponents();

    GameObject* volume = Row(content, "Volume", "Volume");
    GameObject* fillArea = GameObject::Create("Fill Area", volume->transform());
    Place(fillArea, {0.5f, 0.5f}, {150, 0}, {220, 12});
    GameObject* fill = GameObject::Create("Fill", fillArea->transform());
    auto* fillRect = Place(fill, {0, 0}, {0, 0}, {0, 0});
    // The fill has no size of its own and takes it from its anchors: half of the 220 wide area is
    // 110, matching the slider's starting value of 0.5.
    fillRect->anchorMax = {0.5f, 1};
    fill->AddComponent<Image>()->color = Color(0.95f, 0.7f, 0.2f, 1);
    auto* slider = volume->AddComponent<SESlider>();
    slider->fillRect = fillRect;
    // Sets the starting value without calling change listeners.
    slider->SetValueWithoutNotify(0.5f);
    slider->navigation.mode = Navigation::Mode::Explicit;
    slider->targetGraphic = volume->GetComponent<Image>();

    GameObject* check = Row(content, "Check", "A toggle");
    GameObject* mark = GameObject::Create("Mark", check->transform());
    Place(mark, {0.5f, 0.5f}, {250, 0}, {30, 30});
    mark->AddComponent<Image>()->color = Color(0.4f, 0.9f, 0.5f, 1);
    auto* toggle = check->AddComponent<Toggle>();
    toggle->graphic = mark->GetComponent<Image>();
    toggle->navigation.mode = Navigation::Mode::Explicit;
    // A plain toggle has no row looks: its colour transition lights the row's overlay instead.
    if (auto* overlay = check->transform()->Find("Selection")->gameObject()->GetComponent<Image>()) {
        overlay->color = MenuBuilder::kSelected;
        toggle->targetGraphic = overlay;
        // The transition tints the overlay: zero alpha hides it when the row is idle or hovered,
        // and white shows kSelected unchanged.
        toggle->colors.normalColor = toggle->colors.highlightedColor = Color(1, 1, 1, 0);
        toggle->colors.selectedColor = toggle->colors.pressedColor = Color::white();
    }

    auto* quality = WithArrows(Row(content, "Quality", "Quality"))->AddComponent<SettingEntryFromCode>();
    quality->titleRawStr = "Quality";
    quality->valueArray = {"Low", "Medium", "High"};
    quality->key = "PostProcessing2";
    quality->FindComponents();

    // Gives the list a row that starts outside the mask, so that selecting it puts the scrolling
    // to use.
    Row(content, "Fifth", "Out of sight")->AddComponent<SEScreenShakeToggle>()->FindComponents();

    // The question: yes at the left, no at the right, over the list's lower half.
    GameObject* dialogObject = GameObject::Create("Dialog", canvas->transform());
    Place(dialogObject, {0.5f, 0.5f}, {0, -110}, {480, 200});
    dialogObject->AddComponent<Image>()->color = Color(0.18f, 0.2f, 0.3f, 1);
    auto* dialog = dialogObject->AddComponent<ZuriConfirmDialog>();
    dialog->titleText = Label(dialogObject, "Title", {0, 50}, {440, 40}, TextAnchor::MiddleCenter);
    SEButton* yes = DialogButton(dialogObject, "Yes", {-100, -40});
    SEButton* no = DialogButton(dialogObject, "No", {100, -40});
    dialog->yesText = yes->valueLabel;
    dialog->noText = no->valueLabel;
    dialog->yesGO = yes->gameObject();
    dialog->noGO = no->gameObject();
    yes->navigation.selectOnRight = no;
    no->navigation.selectOnLeft = yes;
    // The click handlers outlive Build, so they capture this reference by value and not the local
    // pointer.
    Ref<ZuriConfirmDialog> self(dialog);
    yes->OnClick.Add([self] { self->OnYes(); });
    no->OnClick.Add([self] { self->OnNo(); });
    // Hidden only once it is fully wired; Update brings it up through Enter.
    dialogObject->SetActive(false);

    // A name field below the list, reached with the pointer only.
    GameObject* fieldObject = GameObject::Create("Name", canvas->transform());
    Place(fieldObject, {0.5f, 0.5f}, {0, -270}, {400, 50});
    fieldObject->AddComponent<Image>()->color = kRow;
    Text* hint = Label(fieldObject, "Placeholder", {0, 0}, {380, 40}, TextAnchor::MiddleLeft);
    hint->text = "Your name";
    hint->color = Color(0.6f, 0.6f, 0.6f, 1);
    auto* field = fieldObject->AddComponent<InputField>();
    // Same place and size as the placeholder, so typed text appears exactly where the hint stood.
    field->textComponent = Label(fieldObject, "Text", {0, 0}, {380, 40}, TextAnchor::MiddleLeft);
    field->placeholder = hint;
    field->characterLimit = 24;
    field->navigation.mode = Navigation::Mode::None;
    field->onValueChanged.Add(
        [](const std::string& text) { PlayTrace::Write("ui", "text \"Name\" " + PlayTrace::Quote(text)); });
    field->onSubmit.Add(
        [](const std::string& text) { PlayTrace::Write("ui", "submit \"Name\" " + PlayTrace::Quote(text)); });

    // The fields are filled right after the component is added, before its Start reads them.
    auto* kit = GameObject::Create("Menu Kit Check")->AddComponent<MenuKitCheck>();
    kit->list = content;
    kit->order = content->AddComponent<MenuOrderUpdater>();
    kit->dialog = dialog;
}
