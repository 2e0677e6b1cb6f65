/*
 * Builds the settings screen, its dialog and its accessibility page as object trees in code. Small
 * helpers place rects, labels and selection overlays; Row, Entry and SliderRow combine them into
 * controls; BuildSettings and BuildAllyPanel stack those in a scrolling list and hand the pieces
 * to the panel component. A control's children are made before FindComponents is called on it, and
 * the pages are switched off at the end, so they come back closed. The dialog must exist before
 * BuildSettings, which passes it to the panel and to the key-binding page.
 */
#include "game/ui/settings/MenuBuilder.h"

#include "game/ui/keybinding/KeyBindingPanel.h"
#include "game/ui/settings/AllyPanel.h"
#include "game/ui/settings/FollowUsNode.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/ResolutionPopList.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/looks/SwappaleColorLabel.h"
#include "game/ui/settings/rows/SELanguage.h"
#include "game/ui/settings/rows/SEResolution.h"
#include "game/ui/settings/rows/SESlider.h"
#include "game/ui/settings/rows/SEToggleRow.h"
#include "game/ui/settings/rows/SettingEntryArrow.h"
#include "game/ui/settings/rows/SettingEntryFromCode.h"
#include "game/ui/settings/widgets/TermLabel.h"

#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;
using namespace engine::ui;

namespace MenuBuilder {

// Both anchors sit on one point, so size is the real size and position is measured from that point
// of the parent. The pivot is left as it is; callers that need another set it on the returned
// rect.
RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt)
        rt = object->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// With the anchors on opposite corners the size delta is added to the parent's size: zero fills it
// exactly, and a negative one leaves a margin.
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
            float fontSize) {
    GameObject* object = GameObject::Create(name, parent->transform());
    Place(object, {0.5f, 0.5f}, position, size);
    auto* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    // A label sits over its control and would otherwise catch the pointer meant for it.
    text->raycastTarget = false;
    return text;
}

Text* Term(Text* text, const char* term) {
    text->text = term;
    // An active label reads its term as it is added: it must have it by then.
    GameObject* object = text->gameObject();
    // The former state is restored rather than plain true, so a label that was off stays off.
    const bool active = object->activeSelf();
    object->SetActive(false);
    object->AddComponent<TermLabel>()->term = term;
    object->SetActive(active);
    return text;
}

void SelectionLook(GameObject* control) {
    GameObject* overlay = GameObject::Create("Selection", control->transform());
    Stretch(overlay);
    // Above the bar, below the labels.
    overlay->transform()->SetAsFirstSibling();
    auto* image = overlay->AddComponent<Image>();
    image->color = kUnselected;
    image->raycastTarget = false;
    auto* look = overlay->AddComponent<SwappaleColorLabel>();
    look->mainLabel = image;
    look->selectedColor = kSelected;
    look->unselectedColor = kUnselected;
}

Text* RowValue(GameObject* row) {
    return Label(row, "Value", {kValueX, 0}, {kValueWidth, 40}, TextAnchor::MiddleRight);
}

// Hangs from the top edge of the list by its pivot. The row height is given twice, to the rect,
// which the list leaves alone, and to the LayoutElement; change both together, and CodeRowTemplate
// with them.
GameObject* Row(GameObject* content, const char* name, const char* title) {
    GameObject* row = GameObject::Create(name, content->transform());
    Place(row, {0.5f, 1}, {0, 0}, {kRowWidth, kRowHeight})->pivot = {0.5f, 1};
    row->AddComponent<Image>()->color = kRow;
    row->AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
    Term(Label(row, "Title", {-140, 0}, {320, 40}, TextAnchor::MiddleLeft), title);
    RowValue(row);
    SelectionLook(row);
    return row;
}

GameObject* WithArrows(GameObject* row) {
    for (bool left : {true, false}) {
        GameObject* arrow = GameObject::Create(left ? "Arrow L" : "Arrow R", row->transform());
        Place(arrow, {0.5f, 0.5f}, {left ? kLeftArrowX : kRightArrowX, 0}, {kArrowWidth, 30});
        auto* image = arrow->AddComponent<Image>();
        image->color = kAccent;
        auto* control = arrow->AddComponent<SettingEntryArrow>();
        control->isLeft = left;
        control->mainImage = image;
        // The arrows take clicks only; key navigation does not land on them.
        control->navigation.mode = Navigation::Mode::None;
    }
    return row;
}

SEButton* ButtonRow(GameObject* content, const char* name, const char* title) {
    return RowOf<SEButton>(Row(content, name, title));
}

SEButton* Entry(GameObject* parent, const char* name, const char* term, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create(name, parent->transform());
    Place(object, {0.5f, 0.5f}, position, size);
    object->AddComponent<Image>()->color = kRow;
    Term(Label(object, "Value", {0, 0}, {size.x - 16, size.y - 8}, TextAnchor::MiddleCenter, 26), term);
    SelectionLook(object);
    auto* button = object->AddComponent<SEButton>();
    // Runs last, once the label and the overlay exist below the button.
    button->FindComponents();
    return button;
}

// The title spans -300 to 20 and the fill area 40 to 280, so they do not touch. max sets the scale
// of the slider's value: BuildSettings uses 0 to 100 for the volumes and 0 to 1 for vibration.
SESlider* SliderRow(GameObject* content, const char* name, const char* title, float max) {
    GameObject* row = Row(content, name, title);
    GameObject* fillArea = GameObject::Create("Fill Area", row->transform());
    Place(fillArea, {0.5f, 0.5f}, {160, 0}, {240, 12});
    GameObject* fill = GameObject::Create("Fill", fillArea->transform());
    auto* fillRect = Place(fill, {0, 0}, {0, 0}, {0, 0});
    // The fill has no size of its own; its anchors give it, here the left half, 120 of 240 wide,
    // as the starting state.
    fillRect->anchorMax = {0.5f, 1};
    fill->AddComponent<Image>()->color = kAccent;
    auto* slider = row->AddComponent<SESlider>();
    slider->fillRect = fillRect;
    slider->minValue = 0;
    slider->maxValue = max;
    // Explicit mode follows assigned links only, so the keys cannot leave a row that has been
    // given none.
    slider->navigation.mode = Navigation::Mode::Explicit;
    slider->targetGraphic = row->GetComponent<Image>();
    return slider;
}

// Alpha 0 draws nothing, but the image is still a pointer target and covers the whole panel, so
// clicks stop here while it is active.
GameObject* ClickBlocker(GameObject* panel, const char* name, bool active) {
    GameObject* object = GameObject::Create(name, panel->transform());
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
        SelectionLook(object);
        auto* b = object->AddComponent<SEButton>();
        b->FindComponents();
        return b;
    };
    // Yes spans -200 to -20 and No 20 to 200, while Ok spans -90 to 90 across both, so the dialog
    // has room for the pair or the single button, not all three.
    SEButton* yes = button("Yes", {-110, -90});
    SEButton* no = button("No", {110, -90});
    SEButton* single = button("Ok", {0, -90});
    // valueLabel is read only after the lambda has run FindComponents on the button. No words are
    // set here; they come with the style of each question.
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
    // The single button answers as Yes, so whoever asked handles it in the Yes path.
    OnClick(single, dialog, &ZuriConfirmDialog::OnYes);
    root->SetActive(false);
    return dialog;
}

// The texts are terms such as main menu/yes, not finished words.
LdDialogStyle Style(const char* key, const char* title, const char* yes, const char* no) {
    LdDialogStyle style;
    style.key = key;
    style.mainTitle = title;
    style.submitText = yes;
    style.cancelText = no;
    return style;
}

// The build function captures nothing and makes a whole entry on the object given to it, so one
// template serves many entries.
std::shared_ptr<Template> ListEntry() {
    auto entry = std::make_shared<Template>();
    entry->name = "Entry";
    entry->build = [](GameObject& object) {
        // The label below gets 290 by 36 of these 300 by 40 and grows with a wider entry.
        Place(&object, {0.5f, 1}, {0, 0}, {300, 40})->pivot = {0.5f, 1};
        object.AddComponent<Image>()->color = kRow;
        object.AddComponent<LayoutElement>()->preferredHeight = 40;
        // The whole entry's width, so that a list made wider shows longer names on one line.
        Stretch(Label(&object, "Value", {0, 0}, {0, 0}, TextAnchor::MiddleCenter)->gameObject())
            ->sizeDelta = {-10, -4};
        SelectionLook(&object);
        object.AddComponent<SEButton>()->FindComponents();
    };
    return entry;
}

// The out pointers are written without a check and must not be null. One object is viewport, mask
// and scroll rect at once; the rows go under the returned content.
GameObject* ScrollList(GameObject* panel, Vector2 position, Vector2 size, ScrollRect** scrollOut,
                       RectTransform** viewportOut, RectTransform** contentOut) {
    GameObject* view = Node(panel, "List View");
    auto* viewRect = Place(view, {0.5f, 0.5f}, position, size);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Node(view, "Rows");
    // The content starts with height 0 and the size fitter grows it to its rows. With anchor and
    // pivot at the top it grows downwards, so row positions are negative, as SettingsScrollTarget
    // expects.
    auto* contentRect = Place(content, {0.5f, 1}, {0, 0}, {kRowWidth, 0});
    contentRect->pivot = {0.5f, 1};
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 6;
    // The group only stacks the rows, 6 apart; their heights stay as each rect sets them.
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

// Matches a Row with arrows except that the title has no TermLabel: MainSettingFromCode gives the
// text through titleRawStr after the row is made.
std::shared_ptr<Template> CodeRowTemplate() {
    auto row = std::make_shared<Template>();
    row->name = "Setting From Code";
    row->build = [](GameObject& object) {
        Place(&object, {0.5f, 1}, {0, 0}, {kRowWidth, kRowHeight})->pivot = {0.5f, 1};
        object.AddComponent<Image>()->color = kRow;
        object.AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
        Label(&object, "Title", {-140, 0}, {320, 40}, TextAnchor::MiddleLeft);
        RowValue(&object);
        SelectionLook(&object);
        WithArrows(&object);
        object.AddComponent<SettingEntryFromCode>()->FindComponents();
    };
    return row;
}

// Hangs from the canvas, not from the settings screen, so the two can be switched on and off
// separately.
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
    // The callback holds a Ref, not the raw pointer, and asks it each time, so a change after the
    // panel is gone does nothing.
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
    // A height of 96 leaves room for the title at 12 to 44 above the centre and the strip at -38
    // to 2.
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
    // Six buttons of 94 with five gaps of 6 take 594 of the 600 units; a seventh link needs
    // narrower buttons.
    Place(strip, {0.5f, 0.5f}, {0, -18}, {600, 40});
    auto* group = strip->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 6;
    std::vector<SEButton*> buttons;
    for (size_t i = 0; i < std::size(links); ++i) {
        GameObject* object = GameObject::Create(links[i].name, strip->transform());
        Place(object, {0.5f, 0.5f}, {0, 0}, {94, 36});
        object->AddComponent<Image>()->color = kPanel;
        Text* text = Label(object, "Value", {0, 0}, {90, 32}, TextAnchor::MiddleCenter, 16);
        text->text = links[i].name;
        SelectionLook(object);
        // Three captions are handed to the node by name, so renaming an entry of links without
        // changing its test here leaves that label unset. The others just keep the name as their
        // text.
        if (std::string_view(links[i].name) == "Steam")
            node->steamLabel = text;
        if (std::string_view(links[i].name) == "Survey")
            node->surveyLabel = text;
        if (std::string_view(links[i].name) == "Bug Report")
            node->bugReportLabel = text;
        auto* button = object->AddComponent<SEButton>();
        button->FindComponents();
        OnClick(button, node, links[i].open);
        buttons.push_back(button);
    }
    // Sideways along the strip; up and down leave the row, linked by the list's order.
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The ends keep no outward link, so the selection stops there and does not wrap.
        buttons[i]->navigation.mode = Navigation::Mode::Explicit;
        if (i > 0)
            buttons[i]->navigation.selectOnLeft = buttons[i - 1];
        if (i + 1 < buttons.size())
            buttons[i]->navigation.selectOnRight = buttons[i + 1];
    }
    return row;
}

MainSettingPanel* BuildSettings(GameObject* canvas, ZuriConfirmDialog* dialog, ResolutionPopList* resolutions,
                                bool isGameMode) {
    GameObject* root = GameObject::Create("Settings", canvas->transform());
    // Stands 1280 units left of the canvas centre, its right edge at -930; nothing in this
    // function moves it in.
    Place(root, {0.5f, 0.5f}, {-1280, 0}, {700, 680});
    root->AddComponent<Image>()->color = kPanel;
    Term(Label(root, "Heading", {0, 305}, {660, 50}, TextAnchor::MiddleCenter, 32), "game settings/settings");
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    GameObject* rows = ScrollList(root, {0, -25}, {660, 600}, &scroll, &viewport, &content);

    // The order of creation is the order on screen. Both the vibration slider and the vibrate
    // toggle are built; UpdateVibrationVisible shows one of them.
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
    SEButton* touch = ButtonRow(rows, "Touch Layout", "game settings/touch layout");
    FollowUsRow(rows);
    SEButton* reset = ButtonRow(rows, "Reset", "game settings/reset");
    // An empty strip that ends the list; Opening moves it behind the rows added in code.
    GameObject* last = Node(rows, "List End");
    Place(last, {0.5f, 1}, {0, 0}, {kRowWidth, 8})->pivot = {0.5f, 1};
    last->AddComponent<LayoutElement>()->preferredHeight = 8;

    auto* panel = root->AddComponent<MainSettingPanel>();
    // The way out for a mouse or a finger, which have no cancel key; the keys never select it.
    SEButton* back = Entry(root, "Back", "main menu/back", {-280, 305}, {120, 44});
    back->navigation.mode = Navigation::Mode::None;
    OnClick(back, panel, &MainSettingPanel::Back);
    panel->isGameMode = isGameMode;
    panel->isDarkMode = isGameMode;
    panel->bgmSlider = bgm;
    panel->sfxSlider = sfx;
    panel->vibrationSlider = vibration;
    panel->vibrationToggleGO = vibrate;
    panel->scrollRect = scroll;
    panel->scrollViewportRect = viewport;
    panel->scrollContentRect = content;
    panel->resolutionPopList = resolutions;
    panel->menuOrderUpdater = rows->AddComponent<MenuOrderUpdater>();
    // SelectFirstItem selects this object, so it has to stay the top row.
    panel->firstMenuGO = bgm->gameObject();
    panel->lastMenuGO = last;
    panel->hideOnMobile = {resolution->gameObject()};
    panel->a11yButtonGO = a11y->gameObject();
    panel->keyBindingButtonGO = keys->gameObject();
    // The touch-layout loader is not assigned in this function. Until it is, ShowTouchScheme does
    // nothing and a phone hides this row.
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
    // The same dialog serves both pages; the question flags in MainSettingPanel keep their answers
    // apart.
    panel->keyBindingPanel = KeyBindingPanel::Build(canvas, dialog);
    OnClick(keys, panel, &MainSettingPanel::ShowKeyBindingPanel);
    OnClick(a11y, panel, &MainSettingPanel::ShowA11yPanel);
    OnClick(touch, panel, &MainSettingPanel::ShowTouchScheme);
    OnClick(reset, panel, &MainSettingPanel::ShowResetSettingsConfirm);
    // The handlers read the slider themselves, hence the unused argument in each callback.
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
    // Switching off ends any opening the component began when it was added. Opening waits for the
    // end of a frame before it touches firstInitMenu, so the first real opening still completes
    // the list.
    root->SetActive(false);
    return panel;
}

} // namespace MenuBuilder
