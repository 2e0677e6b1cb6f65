#include "game/ui/menus/MainMenuScene.h"

#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/SaveAnimation.h"
#include "game/ui/menus/SaveSlotPanel.h"
#include "game/ui/settings/AllyPanel.h"
#include "game/ui/settings/FollowUsNode.h"
#include "game/ui/settings/LanguagePopList.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/ResolutionPopList.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/rows/SELanguage.h"
#include "game/ui/settings/rows/SEResolution.h"
#include "game/ui/settings/rows/SESlider.h"
#include "game/ui/settings/rows/SEToggleRow.h"
#include "game/ui/settings/rows/SettingEntryArrow.h"
#include "game/ui/settings/rows/SettingEntryFromCode.h"
#include "game/ui/settings/widgets/MainMenuPanelAnimator.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"
#include "game/ui/settings/widgets/TermLabel.h"

#include "game/services/ZuriAudioListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

const Color kPanel(0.1f, 0.11f, 0.16f, 0.94f);
const Color kRow(0.22f, 0.24f, 0.32f, 1);
const Color kAccent(0.95f, 0.7f, 0.2f, 1);
constexpr float kRowWidth = 620;
constexpr float kRowHeight = 48;

RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt)
        rt = object->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

RectTransform* Stretch(GameObject* object) {
    auto* rt = Place(object, {0, 0}, {0, 0}, {0, 0});
    rt->anchorMax = {1, 1};
    return rt;
}

GameObject* Node(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->AddComponent<RectTransform>();
    return object;
}

Text* Label(GameObject* parent, const char* name, Vector2 position, Vector2 size, TextAnchor alignment,
            float fontSize = 22) {
    GameObject* object = GameObject::Create(name, parent->transform());
    Place(object, {0.5f, 0.5f}, position, size);
    auto* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

Text* Term(Text* text, const char* term) {
    text->text = term;
    text->gameObject()->AddComponent<TermLabel>()->term = term;
    return text;
}

// A list row: a bar with the title term on the left and the value on the right.
GameObject* Row(GameObject* content, const char* name, const char* title) {
    GameObject* row = GameObject::Create(name, content->transform());
    Place(row, {0.5f, 1}, {0, 0}, {kRowWidth, kRowHeight})->pivot = {0.5f, 1};
    row->AddComponent<Image>()->color = kRow;
    row->AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
    Term(Label(row, "Title", {-140, 0}, {320, 40}, TextAnchor::MiddleLeft), title);
    Label(row, "Value", {160, 0}, {260, 40}, TextAnchor::MiddleRight);
    return row;
}

GameObject* WithArrows(GameObject* row) {
    for (bool left : {true, false}) {
        GameObject* arrow = GameObject::Create(left ? "Arrow L" : "Arrow R", row->transform());
        Place(arrow, {0.5f, 0.5f}, {left ? 20.0f : 298.0f, 0}, {16, 30});
        auto* image = arrow->AddComponent<Image>();
        image->color = kAccent;
        auto* control = arrow->AddComponent<SettingEntryArrow>();
        control->isLeft = left;
        control->mainImage = image;
        control->navigation.mode = Navigation::Mode::None;
    }
    return row;
}

template <class T>
T* RowOf(GameObject* row) {
    auto* entry = row->AddComponent<T>();
    entry->FindComponents();
    return entry;
}

template <class T>
T* SteppedRow(GameObject* content, const char* name, const char* title) {
    return RowOf<T>(WithArrows(Row(content, name, title)));
}

SEButton* ButtonRow(GameObject* content, const char* name, const char* title) {
    return RowOf<SEButton>(Row(content, name, title));
}

// The title's entries: a centred label on a bar.
SEButton* Entry(GameObject* parent, const char* name, const char* term, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create(name, parent->transform());
    Place(object, {0.5f, 0.5f}, position, size);
    object->AddComponent<Image>()->color = kRow;
    Term(Label(object, "Value", {0, 0}, {size.x - 16, size.y - 8}, TextAnchor::MiddleCenter, 26), term);
    auto* button = object->AddComponent<SEButton>();
    button->FindComponents();
    return button;
}

SESlider* SliderRow(GameObject* content, const char* name, const char* title, float max) {
    GameObject* row = Row(content, name, title);
    GameObject* fillArea = GameObject::Create("Fill Area", row->transform());
    Place(fillArea, {0.5f, 0.5f}, {160, 0}, {240, 12});
    GameObject* fill = GameObject::Create("Fill", fillArea->transform());
    auto* fillRect = Place(fill, {0, 0}, {0, 0}, {0, 0});
    fillRect->anchorMax = {0.5f, 1};
    fill->AddComponent<Image>()->color = kAccent;
    auto* slider = row->AddComponent<SESlider>();
    slider->fillRect = fillRect;
    slider->minValue = 0;
    slider->maxValue = max;
    slider->navigation.mode = Navigation::Mode::Explicit;
    slider->targetGraphic = row->GetComponent<Image>();
    return slider;
}

template <class Owner, class F>
void OnClick(SEButton* button, Owner* owner, F call) {
    Ref<Owner> self(owner);
    button->OnClick.Add([self, call] {
        if (Owner* o = self.Get())
            (o->*call)();
    });
}

// A full-screen pointer catcher that stops clicks reaching the panel behind it.
GameObject* ClickBlocker(GameObject* canvas, const char* name, bool active) {
    GameObject* object = GameObject::Create(name, canvas->transform());
    Stretch(object);
    object->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    object->SetActive(active);
    return object;
}

GameObject* Anchor(GameObject* canvas, const char* name, Vector2 position) {
    GameObject* object = Node(canvas, name);
    Place(object, {0.5f, 0.5f}, position, {0, 0});
    return object;
}

ZuriConfirmDialog* Dialog(GameObject* canvas) {
    GameObject* root = GameObject::Create("Confirm Dialog", canvas->transform());
    Place(root, {0.5f, 0.5f}, {0, 0}, {640, 280});
    root->AddComponent<Image>()->color = Color(0.16f, 0.18f, 0.27f, 1);
    auto* dialog = root->AddComponent<ZuriConfirmDialog>();
    Text* title = Label(root, "Title", {0, 50}, {600, 150}, TextAnchor::MiddleCenter);
    dialog->titleText = title;
    auto button = [&](const char* name, Vector2 at) {
        GameObject* object = GameObject::Create(name, root->transform());
        Place(object, {0.5f, 0.5f}, at, {180, 56});
        object->AddComponent<Image>()->color = kRow;
        Label(object, "Value", {0, 0}, {170, 44}, TextAnchor::MiddleCenter);
        auto* b = object->AddComponent<SEButton>();
        b->FindComponents();
        return b;
    };
    SEButton* yes = button("Yes", {-110, -90});
    SEButton* no = button("No", {110, -90});
    SEButton* single = button("Ok", {0, -90});
    dialog->yesText = yes->valueLabel;
    dialog->noText = no->valueLabel;
    dialog->yesSingleText = single->valueLabel;
    dialog->yesGO = yes->gameObject();
    dialog->noGO = no->gameObject();
    dialog->yesSingleGO = single->gameObject();
    yes->navigation.selectOnRight = no;
    no->navigation.selectOnLeft = yes;
    OnClick(yes, dialog, &ZuriConfirmDialog::OnYes);
    OnClick(no, dialog, &ZuriConfirmDialog::OnNo);
    OnClick(single, dialog, &ZuriConfirmDialog::OnYes);
    root->SetActive(false);
    return dialog;
}

LdDialogStyle Style(const char* key, const char* title, const char* yes, const char* no) {
    LdDialogStyle style;
    style.key = key;
    style.mainTitle = title;
    style.submitText = yes;
    style.cancelText = no;
    return style;
}

// The pop-up lists' entry: a button row with a "Value" label.
std::shared_ptr<Template> ListEntry() {
    auto entry = std::make_shared<Template>();
    entry->name = "Entry";
    entry->build = [](GameObject& object) {
        Place(&object, {0.5f, 1}, {0, 0}, {300, 40})->pivot = {0.5f, 1};
        object.AddComponent<Image>()->color = kRow;
        object.AddComponent<LayoutElement>()->preferredHeight = 40;
        Label(&object, "Value", {0, 0}, {290, 36}, TextAnchor::MiddleCenter);
        object.AddComponent<SEButton>()->FindComponents();
    };
    return entry;
}

template <class T>
T* PopList(GameObject* canvas, const char* name, const std::shared_ptr<Template>& entry) {
    GameObject* object = GameObject::Create(name, canvas->transform());
    Place(object, {0.5f, 0.5f}, {0, 0}, {340, 600});
    object->AddComponent<Image>()->color = kPanel;
    GameObject* root = Node(object, "Entries");
    auto* rootRect = Place(root, {0.5f, 1}, {0, -10}, {320, 0});
    rootRect->pivot = {0.5f, 1};
    auto* group = root->AddComponent<VerticalLayoutGroup>();
    group->spacing = 2;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    root->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    object->SetActive(false);
    auto* list = object->AddComponent<T>();
    list->menuPrefab = entry;
    list->menuSpawnRoot = root->transform();
    list->orderUpdater = root->AddComponent<MenuOrderUpdater>();
    return list;
}

// A scrolling column of rows in a masked viewport; returns the content object.
GameObject* ScrollList(GameObject* panel, Vector2 position, Vector2 size, ScrollRect** scrollOut,
                       RectTransform** viewportOut, RectTransform** contentOut) {
    GameObject* view = Node(panel, "List View");
    auto* viewRect = Place(view, {0.5f, 0.5f}, position, size);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Node(view, "Rows");
    auto* contentRect = Place(content, {0.5f, 1}, {0, 0}, {kRowWidth, 0});
    contentRect->pivot = {0.5f, 1};
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 6;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = contentRect;
    scroll->viewport = viewRect;
    *scrollOut = scroll;
    *viewportOut = viewRect;
    *contentOut = contentRect;
    return content;
}

std::shared_ptr<Template> CodeRowTemplate() {
    auto row = std::make_shared<Template>();
    row->name = "Setting From Code";
    row->build = [](GameObject& object) {
        Place(&object, {0.5f, 1}, {0, 0}, {kRowWidth, kRowHeight})->pivot = {0.5f, 1};
        object.AddComponent<Image>()->color = kRow;
        object.AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
        Label(&object, "Title", {-140, 0}, {320, 40}, TextAnchor::MiddleLeft);
        Label(&object, "Value", {160, 0}, {260, 40}, TextAnchor::MiddleRight);
        WithArrows(&object);
        object.AddComponent<SettingEntryFromCode>()->FindComponents();
    };
    return row;
}

AllyPanel* BuildAllyPanel(GameObject* canvas) {
    GameObject* root = GameObject::Create("Accessibility", canvas->transform());
    Place(root, {0.5f, 0.5f}, {0, 0}, {700, 300});
    root->AddComponent<Image>()->color = kPanel;
    Term(Label(root, "Heading", {0, 110}, {660, 40}, TextAnchor::MiddleCenter, 28),
         "game settings/accessibility");
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    GameObject* rows = ScrollList(root, {0, -20}, {660, 180}, &scroll, &viewport, &content);
    SESlider* slider = SliderRow(rows, "Slow Motion Strength", "game settings/ally slow motion", 100);
    slider->wholeNumbers = true;
    auto* panel = root->AddComponent<AllyPanel>();
    panel->firstMenuGO = slider->gameObject();
    panel->slowMotionSlider = slider;
    panel->slowMotionSliderLabel =
        Label(root, "Description", {0, -115}, {660, 40}, TextAnchor::MiddleCenter, 20);
    panel->scrollRect = scroll;
    panel->scrollContentRect = content;
    panel->scrollViewportRect = viewport;
    panel->menuOrderUpdater = rows->AddComponent<MenuOrderUpdater>();
    Ref<AllyPanel> self(panel);
    slider->onValueChanged.Add([self](float) {
        if (AllyPanel* p = self.Get())
            p->OnTimeScaleSlider();
    });
    root->SetActive(false);
    return panel;
}

GameObject* FollowUsRow(GameObject* content) {
    GameObject* row = GameObject::Create("Follow Us", content->transform());
    Place(row, {0.5f, 1}, {0, 0}, {kRowWidth, 96})->pivot = {0.5f, 1};
    row->AddComponent<Image>()->color = kRow;
    row->AddComponent<LayoutElement>()->preferredHeight = 96;
    auto* node = row->AddComponent<FollowUsNode>();
    node->titleLabel =
        Term(Label(row, "Title", {0, 28}, {600, 32}, TextAnchor::MiddleCenter), "game settings/follow us");
    struct Link {
        const char* name;
        void (FollowUsNode::*open)();
    };
    const Link links[] = {
        {"QQ", &FollowUsNode::OnQQButton},           {"X", &FollowUsNode::OnXButton},
        {"Discord", &FollowUsNode::OnDiscordButton}, {"Steam", &FollowUsNode::OnSteamButton},
        {"Survey", &FollowUsNode::OnSurveyButton},   {"Bug Report", &FollowUsNode::OnBugReportButton},
    };
    GameObject* strip = Node(row, "Links");
    Place(strip, {0.5f, 0.5f}, {0, -18}, {600, 40});
    auto* group = strip->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 6;
    for (size_t i = 0; i < std::size(links); ++i) {
        GameObject* object = GameObject::Create(links[i].name, strip->transform());
        Place(object, {0.5f, 0.5f}, {0, 0}, {94, 36});
        object->AddComponent<Image>()->color = kPanel;
        Text* text = Label(object, "Value", {0, 0}, {90, 32}, TextAnchor::MiddleCenter, 16);
        text->text = links[i].name;
        if (std::string_view(links[i].name) == "Steam")
            node->steamLabel = text;
        if (std::string_view(links[i].name) == "Survey")
            node->surveyLabel = text;
        if (std::string_view(links[i].name) == "Bug Report")
            node->bugReportLabel = text;
        auto* button = object->AddComponent<SEButton>();
        button->FindComponents();
        button->navigation.mode = Navigation::Mode::Automatic;
        OnClick(button, node, links[i].open);
    }
    return row;
}

MainSettingPanel* BuildSettings(GameObject* canvas, ZuriConfirmDialog* dialog,
                                ResolutionPopList* resolutions) {
    GameObject* root = GameObject::Create("Settings", canvas->transform());
    Place(root, {0.5f, 0.5f}, {-1280, 0}, {700, 680});
    root->AddComponent<Image>()->color = kPanel;
    Term(Label(root, "Heading", {0, 305}, {660, 50}, TextAnchor::MiddleCenter, 32), "game settings/settings");
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    GameObject* rows = ScrollList(root, {0, -25}, {660, 600}, &scroll, &viewport, &content);

    SESlider* bgm = SliderRow(rows, "Music Volume", "game settings/music volume", 100);
    SESlider* sfx = SliderRow(rows, "Sound Volume", "game settings/sound volume", 100);
    SESlider* vibration = SliderRow(rows, "Vibration Level", "game settings/vibration level", 1);
    GameObject* vibrate = SteppedRow<SEVibrate>(rows, "Vibrate", "game settings/vibration")->gameObject();
    SteppedRow<SEScreenShakeToggle>(rows, "Screen Shake", "game settings/screen shake");
    SteppedRow<SEFullScreen>(rows, "Full Screen", "game settings/full screen");
    auto* resolution = SteppedRow<SEResolution>(rows, "Resolution", "game settings/resolution");
    resolution->resolutionPopList = resolutions;
    SteppedRow<SELanguage>(rows, "Language", "game settings/language");
    SteppedRow<SEForceShowTouch>(rows, "Force Touch", "game settings/force touch controls");
    SteppedRow<SESlowMotion>(rows, "Slow Motion Toggle", "game settings/slow motion toggle");
    SEButton* a11y = ButtonRow(rows, "Accessibility", "game settings/accessibility");
    SteppedRow<SESpeedRunTimer>(rows, "Speed Run Timer", "game settings/speed run timer");
    SEButton* keys = ButtonRow(rows, "Key Binding", "game settings/key binding");
    // Inert until the key-binding panel exists: shown greyed and passed over.
    keys->DisableSwappaleGui(true);
    keys->interactable = false;
    SEButton* touch = ButtonRow(rows, "Touch Layout", "game settings/touch layout");
    FollowUsRow(rows);
    SEButton* reset = ButtonRow(rows, "Reset", "game settings/reset");
    GameObject* last = Node(rows, "List End");
    Place(last, {0.5f, 1}, {0, 0}, {kRowWidth, 8})->pivot = {0.5f, 1};
    last->AddComponent<LayoutElement>()->preferredHeight = 8;

    auto* panel = root->AddComponent<MainSettingPanel>();
    panel->bgmSlider = bgm;
    panel->sfxSlider = sfx;
    panel->vibrationSlider = vibration;
    panel->vibrationToggleGO = vibrate;
    panel->scrollRect = scroll;
    panel->scrollViewportRect = viewport;
    panel->scrollContentRect = content;
    panel->resolutionPopList = resolutions;
    panel->menuOrderUpdater = rows->AddComponent<MenuOrderUpdater>();
    panel->firstMenuGO = bgm->gameObject();
    panel->lastMenuGO = last;
    panel->hideOnMobile = {resolution->gameObject()};
    panel->a11yButtonGO = a11y->gameObject();
    panel->keyBindingButtonGO = keys->gameObject();
    panel->touchSchemeButton = touch->gameObject();
    panel->settingEntryPrefab = CodeRowTemplate();
    panel->confirmDialog = dialog;
    panel->applyConfirmStyle =
        Style("Settings Apply", "game settings/apply confirm", "main menu/yes", "main menu/no");
    panel->resetConfirmStyle =
        Style("Settings Reset", "game settings/reset confirm", "main menu/yes", "main menu/no");
    panel->touchSchemeWarningStyle =
        Style("Touch Scheme Warning", "game settings/touch scheme warning", "main menu/ok", "");
    panel->allyPanel = BuildAllyPanel(canvas);
    OnClick(a11y, panel, &MainSettingPanel::ShowA11yPanel);
    OnClick(touch, panel, &MainSettingPanel::ShowTouchScheme);
    OnClick(reset, panel, &MainSettingPanel::ShowResetSettingsConfirm);
    Ref<MainSettingPanel> self(panel);
    bgm->onValueChanged.Add([self](float) {
        if (MainSettingPanel* p = self.Get())
            p->OnBgmSlider();
    });
    sfx->onValueChanged.Add([self](float) {
        if (MainSettingPanel* p = self.Get())
            p->OnSfxSlider();
    });
    vibration->onValueChanged.Add([self](float) {
        if (MainSettingPanel* p = self.Get())
            p->OnVibrationSlider();
    });
    root->SetActive(false);
    return panel;
}

SaveSlotPanelCell* Cell(GameObject* panel, int index) {
    static const char* const kNames[] = {"Slot 1", "Slot 2", "Slot 3"};
    GameObject* object = GameObject::Create(kNames[index], panel->transform());
    Place(object, {0.5f, 0.5f}, {float(index - 1) * 330.0f, 40}, {300, 330});
    auto* bg = object->AddComponent<Image>();
    bg->color = kRow;
    auto* selectable = object->AddComponent<Selectable>();
    selectable->targetGraphic = bg;
    selectable->navigation.mode = Navigation::Mode::Explicit;
    auto* cell = object->AddComponent<SaveSlotPanelCell>();
    cell->bgImage = bg;
    cell->SlotIndex = index;

    GameObject* blank = Node(object, "New Slot");
    Stretch(blank);
    Term(Label(blank, "Text", {0, 0}, {280, 40}, TextAnchor::MiddleCenter, 26), "main menu/save new slot");
    GameObject* broken = Node(object, "Broken");
    Stretch(broken);
    Term(Label(broken, "Text", {0, 0}, {280, 40}, TextAnchor::MiddleCenter, 26), "main menu/save broken");
    GameObject* info = Node(object, "Info");
    Stretch(info);
    auto picture = [&](const char* name, Vector2 at, Color color) {
        GameObject* image = GameObject::Create(name, info->transform());
        Place(image, {0.5f, 0.5f}, at, {80, 80});
        auto* i = image->AddComponent<Image>();
        i->color = color;
        return i;
    };
    cell->kittyImage = picture("Cat", {-70, 90}, Color(0.35f, 0.35f, 0.4f, 1));
    cell->toastImage = picture("Toast", {70, 90}, Color(0.86f, 0.62f, 0.32f, 1));
    cell->kittySkinCountLabel = Label(info, "Cat Skins", {-70, 20}, {120, 36}, TextAnchor::MiddleCenter);
    cell->toastSkinCountLabel = Label(info, "Toast Skins", {70, 20}, {120, 36}, TextAnchor::MiddleCenter);
    cell->totalTimeLabel = Label(info, "Play Time", {0, -40}, {260, 40}, TextAnchor::MiddleCenter, 26);
    for (int i = 0; i < 5; ++i) {
        GameObject* marker = GameObject::Create("World Marker", info->transform());
        Place(marker, {0.5f, 0.5f}, {float(i - 2) * 44.0f, -110}, {32, 32});
        marker->AddComponent<Image>()->color = kAccent;
        cell->unlockStateGOs.push_back(marker);
    }
    cell->brokenGO = broken;
    cell->infoGO = info;
    cell->newSlotGO = blank;
    return cell;
}

SaveSlotPanel* BuildSaveSlots(GameObject* canvas, ZuriConfirmDialog* dialog) {
    GameObject* root = GameObject::Create("Save Slots", canvas->transform());
    Place(root, {0.5f, 0.5f}, {0, 0}, {1100, 600});
    root->AddComponent<Image>()->color = kPanel;
    Term(Label(root, "Heading", {0, 255}, {1000, 50}, TextAnchor::MiddleCenter, 32), "main menu/save slots");
    GameObject* frame = Node(root, "Selected Frame");
    Place(frame, {0.5f, 0.5f}, {0, 40}, {312, 342});
    frame->AddComponent<Image>()->color = Color(0.95f, 0.7f, 0.2f, 0.35f);
    frame->GetComponent<Image>()->raycastTarget = false;
    std::array<SaveSlotPanelCell*, 3> cells{Cell(root, 0), Cell(root, 1), Cell(root, 2)};
    for (int i = 0; i < 3; ++i) {
        auto* s = cells[i]->GetComponent<Selectable>();
        s->navigation.selectOnLeft = cells[(i + 2) % 3]->GetComponent<Selectable>();
        s->navigation.selectOnRight = cells[(i + 1) % 3]->GetComponent<Selectable>();
    }
    auto* panel = root->AddComponent<SaveSlotPanel>();
    for (int i = 0; i < 3; ++i)
        panel->cells[i] = cells[i];
    panel->cellSelectedFrame = frame->GetComponent<RectTransform>();
    panel->confirmDialog = dialog;
    panel->deleteConfirmStyle =
        Style("Save Delete", "main menu/save delete confirmation", "main menu/yes", "main menu/no");
    panel->restoreConfirmStyle =
        Style("Save Restore", "main menu/save detect corruption prompt", "main menu/yes", "main menu/no");
    panel->resultStyle = Style("Save Result", "", "main menu/ok", "");
    struct Action {
        const char* name;
        const char* term;
        void (SaveSlotPanel::*call)();
    };
    const Action actions[] = {
        {"Select", "main menu/save select", &SaveSlotPanel::TrySelectSaveSlot},
        {"Copy", "main menu/save copy", &SaveSlotPanel::TryDuplicateSaveSlot},
        {"Delete", "main menu/save delete", &SaveSlotPanel::TryDeleteSaveSlot},
        {"Back", "main menu/back", &SaveSlotPanel::Close},
    };
    std::vector<SEButton*> buttons;
    for (size_t i = 0; i < std::size(actions); ++i) {
        SEButton* button =
            Entry(root, actions[i].name, actions[i].term, {float(i) * 230.0f - 345.0f, -230}, {210, 56});
        OnClick(button, panel, actions[i].call);
        buttons.push_back(button);
        panel->actionButtons.push_back(button);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->navigation.selectOnLeft = buttons[(i + buttons.size() - 1) % buttons.size()];
        buttons[i]->navigation.selectOnRight = buttons[(i + 1) % buttons.size()];
    }
    root->SetActive(false);
    return panel;
}

void BuildSaveIcon() {
    // One icon for the run: a later title scene finds it kept from the first.
    if (SaveAnimation::instance.Get())
        return;
    GameObject* holder = GameObject::Create("Save Icon");
    auto* icon = holder->AddComponent<SaveAnimation>();
    GameObject* canvasObject = GameObject::Create("Save Icon Canvas", holder->transform());
    canvasObject->AddComponent<Canvas>()->sortingOrder = 32000;
    GameObject* image = GameObject::Create("Icon", canvasObject->transform());
    Place(image, {1, 0}, {-50, 50}, {48, 48});
    auto* picture = image->AddComponent<Image>();
    picture->color = kAccent;
    picture->raycastTarget = false;
    icon->canvasGO = canvasObject;
    icon->image = picture;
    canvasObject->SetActive(false);
}

} // namespace

namespace MainMenuScene {

void Build(Scene&) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::Depth;
    camera->depth = 1;
    GameObject::Create("Audio Listener")->AddComponent<ZuriAudioListener>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 1;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    EventSystem::Get();

    GameObject* centerAnchor = Anchor(canvas, "Center Anchor", {0, 0});
    GameObject* leftAnchor = Anchor(canvas, "Left Anchor", {-1280, 0});
    GameObject* lowerAnchor = Anchor(canvas, "Lower Anchor", {0, -720});

    // The title and its entries, in the centre panel.
    GameObject* center = Node(canvas, "Center Panel");
    Stretch(center);
    GameObject* titleObject = GameObject::Create("Title", center->transform());
    Place(titleObject, {0.5f, 0.5f}, {0, 200}, {560, 150});
    auto* titleImage = titleObject->AddComponent<Image>();
    titleImage->color = Color(0, 0, 0, 0);
    titleImage->raycastTarget = false;
    Label(titleObject, "Name", {0, 0}, {560, 120}, TextAnchor::MiddleCenter, 96)->text = "Zuri";

    GameObject* entries = Node(center, "Entries");
    Place(entries, {0.5f, 0.5f}, {0, -40}, {420, 330});
    entries->AddComponent<CanvasGroup>();
    auto* group = entries->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    auto entry = [&](const char* name, const char* term) {
        SEButton* button = Entry(entries, name, term, {0, 0}, {400, 58});
        button->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 58;
        return button;
    };
    SEButton* newGame = entry("New Game", "main menu/new game");
    SEButton* continueGame = entry("Continue", "main menu/continue");
    SEButton* saveSlots = entry("Save Slots", "main menu/save slots");
    SEButton* levelDesign = entry("Level Design", "main menu/level design");
    SEButton* settings = entry("Settings", "main menu/settings");

    GameObject* corner = Node(center, "Corner Row");
    Place(corner, {1, 0}, {-300, 60}, {560, 60});
    SEButton* language = Entry(corner, "Language", "main menu/language", {-190, 0}, {170, 52});
    SEButton* credits = Entry(corner, "Credits", "main menu/credits", {0, 0}, {170, 52});
    SEButton* exit = Entry(corner, "Exit", "main menu/exit", {190, 0}, {170, 52});

    GameObject* centerBlocker = ClickBlocker(canvas, "Center Click Blocker", false);

    // One question box for every panel of the scene, over everything but the save icon.
    auto entryTemplate = ListEntry();
    auto* resolutions = PopList<ResolutionPopList>(canvas, "Resolution List", entryTemplate);
    MainSettingPanel* settingsPanel = BuildSettings(canvas, nullptr, resolutions);
    GameObject* leftBlocker = ClickBlocker(canvas, "Left Click Blocker", true);

    // Credits, below the screen until shown.
    GameObject* creditRoot = Node(canvas, "Credits");
    Place(creditRoot, {0.5f, 0.5f}, {0, -720}, {900, 600});
    creditRoot->AddComponent<Image>()->color = kPanel;
    ScrollRect* creditScroll = nullptr;
    RectTransform* creditViewport = nullptr;
    RectTransform* creditContent = nullptr;
    GameObject* creditRows =
        ScrollList(creditRoot, {0, 0}, {860, 560}, &creditScroll, &creditViewport, &creditContent);
    for (const char* line : {"main menu/credits title", "Zuri", "main menu/credits thanks"}) {
        GameObject* row = Node(creditRows, "Line");
        Place(row, {0.5f, 1}, {0, 0}, {kRowWidth, 240})->pivot = {0.5f, 1};
        row->AddComponent<LayoutElement>()->preferredHeight = 240;
        Label(row, "Text", {0, 0}, {600, 200}, TextAnchor::MiddleCenter, 28)->text = line;
    }
    creditScroll->gameObject()->AddComponent<Selectable>()->navigation.mode = Navigation::Mode::None;
    creditRoot->SetActive(false);
    GameObject* lowerBlocker = ClickBlocker(canvas, "Lower Click Blocker", true);

    auto* languages = PopList<LanguagePopList>(canvas, "Language List", entryTemplate);
    ZuriConfirmDialog* dialog = Dialog(canvas);
    settingsPanel->confirmDialog = dialog;
    SaveSlotPanel* saveSlotPanel = BuildSaveSlots(canvas, dialog);
    // The dialog draws above the save panel that asks through it.
    dialog->transform()->SetAsLastSibling();

    GameObject* animatorObject = GameObject::Create("Panel Animator", canvas->transform());
    auto* animator = animatorObject->AddComponent<MainMenuPanelAnimator>();
    animator->centerAnchor = centerAnchor->transform();
    animator->leftAnchor = leftAnchor->transform();
    animator->lowerAnchor = lowerAnchor->transform();
    animator->rightAnchor = Anchor(canvas, "Right Anchor", {1280, 0})->transform();
    animator->upperAnchor = Anchor(canvas, "Upper Anchor", {0, 720})->transform();
    animator->centerPanel = center->transform();
    animator->leftPanel = settingsPanel->transform();
    animator->lowerPanel = creditRoot->transform();

    // The panels' cameras are markers here: one camera draws every panel of the scene.
    GameObject* leftCam = GameObject::Create("Left Camera");
    leftCam->SetActive(false);
    GameObject* lowerCam = GameObject::Create("Lower Camera");
    lowerCam->SetActive(false);

    auto* menu = GameObject::Create("Main Menu")->AddComponent<MainMenu>();
    menu->titleImage = titleImage;
    menu->startNewGameMenu = newGame->gameObject();
    menu->continueGameMenu = continueGame->gameObject();
    menu->saveSlotMenu = saveSlots->gameObject();
    menu->levelDesignMenu = levelDesign->gameObject();
    menu->creditMenu = credits->gameObject();
    menu->exitMenu = exit->gameObject();
    menu->languageMenu = language->gameObject();
    menu->menuParent = entries->transform();
    menu->mainMenuNode = entries->GetComponent<CanvasGroup>();
    menu->tabMenuGOs = {newGame->gameObject(), continueGame->gameObject(), saveSlots->gameObject(),
                        levelDesign->gameObject(), settings->gameObject()};
    menu->panelAnimator = animator;
    menu->settingMenuGO = settingsPanel->gameObject();
    menu->creditGO = creditRoot;
    menu->creditScrollRect = creditScroll;
    menu->languageListGO = languages->gameObject();
    menu->saveSlotPanel = saveSlotPanel;
    menu->leftCam = leftCam;
    menu->lowerCam = lowerCam;
    menu->centerClickBlocker = centerBlocker;
    menu->leftClickBlocker = leftBlocker;
    menu->lowerClickBlocker = lowerBlocker;

    OnClick(newGame, menu, &MainMenu::StartNewGame);
    OnClick(continueGame, menu, &MainMenu::ContinueGame);
    OnClick(saveSlots, menu, &MainMenu::ShowSaveSlotPanel);
    OnClick(levelDesign, menu, &MainMenu::LoadLevelDesignTool);
    OnClick(settings, menu, &MainMenu::ShowSettings);
    OnClick(language, menu, &MainMenu::ShowLanguageList);
    OnClick(credits, menu, &MainMenu::ShowCredits);
    OnClick(exit, menu, &MainMenu::QuitGame);
    Ref<MainMenu> self(menu);
    saveSlotPanel->onClosed.Add([self] {
        if (MainMenu* m = self.Get())
            m->OnSaveSlotPanelClosed();
    });

    BuildSaveIcon();
}

} // namespace MainMenuScene
