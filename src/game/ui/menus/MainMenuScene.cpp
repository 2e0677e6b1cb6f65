/*
 * Creates the title scene's objects in code, bottom up, and hands them to one MainMenu component
 * that acts on the clicks. Helpers build the save-slot panel, its cells and the save icon; Build
 * makes the camera, canvas, panels and buttons, then passes their pointers to
 * MainMenuPanelAnimator and MainMenu. The order of creation carries meaning twice: an object must
 * exist before another can point to it, and later siblings on the canvas draw over earlier ones.
 * Button handlers are bound last, once the menu they call exists.
 */
#include "game/ui/menus/MainMenuScene.h"

#include "Vesk.LD.Runtime/model/TextNotification.h"

#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/SaveAnimation.h"
#include "game/ui/menus/SaveSlotPanel.h"
#include "game/ui/settings/AllyPanel.h"
#include "game/ui/settings/FollowUsNode.h"
#include "game/ui/settings/LanguagePopList.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/MenuBuilder.h"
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

using namespace MenuBuilder;

// Builds one slot of the save panel and returns its cell component. The index must be 0 to 2,
// since it picks a name from a three-item table. It also sets the place: (index - 1) * 330 gives x
// = -330, 0 and 330, so cells 300 wide stand 30 apart. Navigation is explicit but still without
// targets, because the neighbouring cells may not exist yet; BuildSaveSlots links them afterwards.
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

    // The three faces of a slot, empty, broken and in use, are stretched over the same cell and
    // left active here. The cell receives a pointer to each, so a new face needs both a node here
    // and a field there.
    GameObject* blank = Node(object, "New Slot");
    Stretch(blank);
    Term(Label(blank, "Text", {0, 0}, {280, 40}, TextAnchor::MiddleCenter, 26), "main menu/save new slot");
    GameObject* broken = Node(object, "Broken");
    Stretch(broken);
    Term(Label(broken, "Text", {0, 0}, {280, 40}, TextAnchor::MiddleCenter, 26), "main menu/save broken");
    GameObject* info = Node(object, "Info");
    Stretch(info);
    // Returns the Image so that the cell can keep it. The pictures get a flat colour and no sprite
    // here.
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
    // Five markers centred on the cell: (i - 2) * 44 runs -88, -44, 0, 44, 88, which leaves 12
    // between squares of 32. They are pushed from left to right, so an index into unlockStateGOs
    // is also the position on screen.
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

// Builds the panel with its cells, selection frame and action buttons, and returns it hidden. The
// dialog is borrowed from the scene and must already exist. With height 540 and centre at y 20,
// the bottom edge lies at -250; on the 720-high reference canvas the corner row's top is at -360 +
// 90 = -270, so 20 units stay free between them.
SaveSlotPanel* BuildSaveSlots(GameObject* canvas, ZuriConfirmDialog* dialog) {
    GameObject* root = GameObject::Create("Save Slots", canvas->transform());
    // Raised and kept short of the title's corner row, which it would otherwise half cover.
    Place(root, {0.5f, 0.5f}, {0, 20}, {1100, 540});
    root->AddComponent<Image>()->color = kPanel;
    Term(Label(root, "Heading", {0, 240}, {1000, 50}, TextAnchor::MiddleCenter, 32), "main menu/save slots");
    // Made before the cells, so it draws behind them and shows as a rim: 312 by 342 around a 300
    // by 330 cell leaves 6 on each side. It starts at the middle cell's position and ignores
    // raycasts, so it cannot take a cell's clicks.
    GameObject* frame = Node(root, "Selected Frame");
    Place(frame, {0.5f, 0.5f}, {0, 40}, {312, 342});
    frame->AddComponent<Image>()->color = Color(0.95f, 0.7f, 0.2f, 0.35f);
    frame->GetComponent<Image>()->raycastTarget = false;
    std::array<SaveSlotPanelCell*, 3> cells{Cell(root, 0), Cell(root, 1), Cell(root, 2)};
    // Links the cells into a ring, which needs all three to exist first. Adding 2 modulo 3 steps
    // one to the left without going negative: cell 0 has cell 2 on its left and cell 1 on its
    // right. Up and down get no target here.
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
    // The styles hold the wording of the panel's questions, so one shared dialog can serve
    // deleting, restoring and reporting a result.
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
    // The row order sets both the place on screen and the navigation ring. The x values are i *
    // 230 - 345, so -345, -115, 115 and 345, with 20 between buttons 210 wide. A fifth row would
    // be centred at 575, past the panel's half width of 550, so adding one means changing the
    // spacing too.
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
    // A second pass, because each button points at one created after it. The size is added before
    // 1 is taken away so that the unsigned index does not wrap: for i = 0, (0 + 4 - 1) % 4 is 3,
    // the last button.
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->navigation.selectOnLeft = buttons[(i + buttons.size() - 1) % buttons.size()];
        buttons[i]->navigation.selectOnRight = buttons[(i + 1) % buttons.size()];
    }
    // Switched off after the wiring is complete; the panel stays out of sight until something
    // activates it.
    root->SetActive(false);
    return panel;
}

// Gives the icon its own root object and canvas, apart from the title's. Sorting order 32000
// against the title canvas's 1 puts it above everything built there, the dialog included.
void BuildSaveIcon() {
    // One icon for the run: a later title scene finds it kept from the first.
    if (SaveAnimation::instance.Get())
        return;
    GameObject* holder = GameObject::Create("Save Icon");
    auto* icon = holder->AddComponent<SaveAnimation>();
    GameObject* canvasObject = GameObject::Create("Save Icon Canvas", holder->transform());
    canvasObject->AddComponent<Canvas>()->sortingOrder = 32000;
    GameObject* image = GameObject::Create("Icon", canvasObject->transform());
    // The top-right corner below the level's restart gauge: the bottom-right one holds the map's
    // and the hub's buttons.
    Place(image, {1, 1}, {-50, -120}, {48, 48});
    auto* picture = image->AddComponent<Image>();
    picture->color = kAccent;
    picture->raycastTarget = false;
    icon->canvasGO = canvasObject;
    icon->image = picture;
    // Only the canvas child is switched off. The SaveAnimation component sits on the holder, which
    // stays active and can turn the canvas on when needed.
    canvasObject->SetActive(false);
}

} // namespace

namespace MainMenuScene {

// Assembles the whole scene. The Scene argument is unnamed because nothing here reads it. Many
// steps depend on earlier ones, so check which pointers a block takes before moving it.
void Build(Scene&) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    // Clearing depth but not colour keeps what cameras of lower depth have drawn, so a backdrop
    // can show behind the menu. Depth 1 makes this camera draw after those at 0.
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::Depth;
    camera->depth = 1;
    GameObject::Create("Audio Listener")->AddComponent<ZuriAudioListener>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 1;
    // Positions and sizes below are in units of a 1280 by 720 screen. At 1920 by 1080 both ratios
    // are 1.5, so everything is drawn 1.5 times as large; where the ratios differ, 0.5 weighs
    // width and height equally.
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    EventSystem::Get();
    // Floating notices (a settings file that could not be written).
    TextNotification::CreateUnder(canvas->transform());

    // Resting places for the sliding panels, each one full reference screen from the centre: 1280
    // sideways, 720 up or down. A change to the reference resolution has to be carried over to
    // these numbers.
    GameObject* centerAnchor = Anchor(canvas, "Center Anchor", {0, 0});
    GameObject* leftAnchor = Anchor(canvas, "Left Anchor", {-1280, 0});
    GameObject* lowerAnchor = Anchor(canvas, "Lower Anchor", {0, -720});

    // The title and its entries, in the centre panel.
    GameObject* center = Node(canvas, "Center Panel");
    Stretch(center);
    // The image is fully transparent and has no sprite here, so what shows is its child label. The
    // menu still receives the image as its titleImage.
    GameObject* titleObject = GameObject::Create("Title", center->transform());
    Place(titleObject, {0.5f, 0.5f}, {0, 200}, {560, 150});
    auto* titleImage = titleObject->AddComponent<Image>();
    titleImage->color = Color(0, 0, 0, 0);
    titleImage->raycastTarget = false;
    Label(titleObject, "Name", {0, 0}, {560, 120}, TextAnchor::MiddleCenter, 96)->text = "Zuri";

    // The group places the entries but leaves their heights alone. Five entries of 58 with four
    // gaps of 10 make 290 + 40 = 330, exactly this node's height, so another entry needs a taller
    // node.
    GameObject* entries = Node(center, "Entries");
    Place(entries, {0.5f, 0.5f}, {0, -40}, {420, 330});
    entries->AddComponent<CanvasGroup>();
    auto* group = entries->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    // The position passed to Entry is a dummy, since the layout group decides it. The preferred
    // height repeats the button's own 58, and the two should change together.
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

    // Anchored to the bottom-right corner, so it keeps its distance from that corner at other
    // aspect ratios. These three buttons stand outside the layout group and are placed by hand,
    // 190 apart at 170 wide, which leaves gaps of 20.
    GameObject* corner = Node(center, "Corner Row");
    Place(corner, {1, 0}, {-300, 60}, {560, 60});
    SEButton* language = Entry(corner, "Language", "main menu/language", {-190, 0}, {170, 52});
    SEButton* credits = Entry(corner, "Credits", "main menu/credits", {0, 0}, {170, 52});
    SEButton* exit = Entry(corner, "Exit", "main menu/exit", {190, 0}, {170, 52});

    // Each blocker covers only the panel it guards: one over the whole screen would take the title's
    // clicks too.
    GameObject* centerBlocker = ClickBlocker(center, "Center Click Blocker", false);

    // One question box for every panel of the scene, over everything but the save icon.
    auto entryTemplate = ListEntry();
    auto* resolutions = PopList<ResolutionPopList>(canvas, "Resolution List", entryTemplate);
    // The dialog argument is null because the dialog is created further down;
    // settingsPanel->confirmDialog is filled right after that. The resolution list must come
    // first, since it is passed in here.
    MainSettingPanel* settingsPanel = BuildSettings(canvas, nullptr, resolutions);
    GameObject* leftBlocker = ClickBlocker(settingsPanel->gameObject(), "Left Click Blocker", true);

    // Credits, below the screen until shown.
    GameObject* creditRoot = Node(canvas, "Credits");
    Place(creditRoot, {0.5f, 0.5f}, {0, -720}, {900, 600});
    creditRoot->AddComponent<Image>()->color = kPanel;
    ScrollRect* creditScroll = nullptr;
    RectTransform* creditViewport = nullptr;
    RectTransform* creditContent = nullptr;
    GameObject* creditRows =
        ScrollList(creditRoot, {0, 0}, {860, 560}, &creditScroll, &creditViewport, &creditContent);
    // Three rows of 240 add up to 720, more than the list's height of 560, so there is something
    // to scroll.
    for (const char* line : {"main menu/credits title", "Zuri", "main menu/credits thanks"}) {
        GameObject* row = Node(creditRows, "Line");
        Place(row, {0.5f, 1}, {0, 0}, {kRowWidth, 240})->pivot = {0.5f, 1};
        row->AddComponent<LayoutElement>()->preferredHeight = 240;
        Label(row, "Text", {0, 0}, {600, 200}, TextAnchor::MiddleCenter, 28)->text = line;
    }
    // Makes the scroll area selectable, so focus can rest on it while the credits are open. Mode
    // None keeps direction keys from moving that focus to a button elsewhere.
    creditScroll->gameObject()->AddComponent<Selectable>()->navigation.mode = Navigation::Mode::None;
    creditRoot->SetActive(false);
    GameObject* lowerBlocker = ClickBlocker(creditRoot, "Lower Click Blocker", true);

    auto* languages = PopList<LanguagePopList>(canvas, "Language List", entryTemplate);
    // Created before the save panel, which needs the pointer. That places it lower in the draw
    // order, hence the move to last sibling below.
    ZuriConfirmDialog* dialog = Dialog(canvas);
    settingsPanel->confirmDialog = dialog;
    SaveSlotPanel* saveSlotPanel = BuildSaveSlots(canvas, dialog);
    // The dialog draws above the save panel that asks through it.
    dialog->transform()->SetAsLastSibling();

    // Becomes a later sibling than the dialog, but it is given no graphic and so covers nothing.
    // The right and upper anchors get no panel of their own here.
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
    // Listed in the same order as the entries stand on screen, top to bottom. The corner row's
    // buttons are not part of it. Settings has no field of its own in the menu and is reached
    // through this list, so dropping it here would lose it.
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
    // The callback holds a Ref and not the raw pointer, so if the menu is destroyed before the
    // panel closes, Get returns null and the call is skipped.
    Ref<MainMenu> self(menu);
    saveSlotPanel->onClosed.Add([self] {
        if (MainMenu* m = self.Get())
            m->OnSaveSlotPanelClosed();
    });

    BuildSaveIcon();
}

} // namespace MainMenuScene
