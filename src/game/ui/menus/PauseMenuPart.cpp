/*
 * Adds the pause menu to a level's canvas and registers that step with the level's setup. Register
 * stores a callback; when LevelScene runs it, the callback checks that the level is one to be
 * played and passes its canvas and settings to Build. Build creates the side panel, settings
 * screen and dialog, then gives their pointers to an InGameUIManager, whose methods the buttons
 * call.
 */
#include "game/ui/menus/PauseMenuPart.h"

#include "game/ui/menus/InGameUIManager.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/MenuBuilder.h"
#include "game/ui/settings/ResolutionPopList.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "Drumel.Common/GameLauncher.h"
#include "game/flow/level/LevelScene.h"
#include "game/flow/level/LevelSceneSettings.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RoundedImage.h"

using namespace engine;
using namespace engine::ui;
using namespace MenuBuilder;

namespace PauseMenuPart {

// The canvas must not be null; Register checks this before calling. The manager sits on the root
// and not on the Menu child, so hiding the menu leaves the manager active and able to open it
// again.
InGameUIManager* Build(GameObject* canvas, const LevelSceneSettings& settings) {
    // The console's `disable_gui` finds the menu by this name.
    GameObject* root = Node(canvas, "In-Game Menu");
    Stretch(root);
    auto* manager = root->AddComponent<InGameUIManager>();

    // The restart fill sits on the screen outside the menu.
    GameObject* fillObject = Node(canvas, "Restart Fill");
    Place(fillObject, {1, 1}, {-50, -50}, {56, 56});
    // A corner radius of 28 on a 56 by 56 square makes a circle. The fill starts at 0, so nothing
    // shows until the manager raises it.
    auto* fill = fillObject->AddComponent<RoundedImage>();
    fill->cornerRadius = 28;
    fill->color = kAccent;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    manager->resetButtonFill = fill;
    manager->resetFillAnimationCurve = AnimationCurve({{0, 0}, {1, 1}});

    GameObject* menu = Node(root, "Menu");
    Stretch(menu);
    menu->AddComponent<Image>()->color = Color(0, 0, 0, 0.35f);
    // Positions the side panel can take. At -900 a panel 420 wide ends at -690; at -420 it spans
    // -630 to -210. The place beside the settings has the same coordinates as the hidden one.
    GameObject* hide = Anchor(menu, "Side Panel Hidden", {-900, 0});
    GameObject* show = Anchor(menu, "Side Panel Shown", {-420, 0});
    GameObject* beside = Anchor(menu, "Side Panel Beside Settings", {-900, 0});
    GameObject* panel = Node(menu, "Side Panel");
    Place(panel, {0.5f, 0.5f}, {-900, 0}, {420, 700});
    panel->AddComponent<Image>()->color = kPanel;
    Text* title = Label(panel, "Level", {0, 310}, {400, 50}, TextAnchor::MiddleCenter, 30);

    GameObject* entries = Node(panel, "Entries");
    Place(entries, {0.5f, 0.5f}, {0, -20}, {380, 600});
    // Ten entries of 50 with nine gaps of 6 need 554 of the node's 600, so there is no room for an
    // eleventh without changing a size.
    auto* group = entries->AddComponent<VerticalLayoutGroup>();
    group->spacing = 6;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    // Creates an entry at the end of the column, so the order of the calls below is the order on
    // screen. A null call leaves the button without a click handler.
    auto entry = [&](const char* name, const char* term, void (InGameUIManager::*call)()) {
        SEButton* button = Entry(entries, name, term, {0, 0}, {360, 50});
        button->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 50;
        if (call)
            OnClick(button, manager, call);
        return button;
    };
    SEButton* resume = entry("Resume", "pause menu/resume", &InGameUIManager::HideMenu);
    entry("Restart", "pause menu/restart", &InGameUIManager::RestartGame);
    entry("Reset", "pause menu/reset", &InGameUIManager::ResetPlayer);
    SEButton* settingsEntry = entry("Settings", "pause menu/settings", &InGameUIManager::OpenSettings);
    entry("Map", "pause menu/map", &InGameUIManager::BackToMap);
    entry("Hub", "pause menu/hub", &InGameUIManager::BackToBase);
    entry("Title", "pause menu/title", &InGameUIManager::GotoMainMenu);
    SEButton* hints = entry("Hints", "pause menu/hints", &InGameUIManager::ShowHints);
    // Has no handler and is not interactable, so it serves as a notice in the column. The manager
    // gets it and the real Skip entry as separate fields.
    SEButton* wait = entry("Skip Wait", "pause menu/skip wait", nullptr);
    SEButton* skip = entry("Skip", "pause menu/skip", &InGameUIManager::SkipLevel);
    wait->interactable = false;

    GameObject* instructions = Node(menu, "Instructions");
    Place(instructions, {0.5f, 0}, {200, 80}, {700, 80});
    auto* instructionGroup = instructions->AddComponent<CanvasGroup>();
    instructions->AddComponent<Image>()->color = kPanel;
    Term(Label(instructions, "Text", {0, 0}, {680, 60}, TextAnchor::MiddleCenter, 22),
         "pause menu/instructions");

    // The list, dialog and settings screen are children of the canvas, not of Menu, so switching
    // Menu off does not hide them.
    auto entryTemplate = ListEntry();
    auto* resolutions = PopList<ResolutionPopList>(canvas, "Resolution List", entryTemplate);
    ZuriConfirmDialog* dialog = Dialog(canvas);
    // The dialog exists already and can be passed straight in. The settings screen then becomes a
    // later sibling and would draw over it, which is why the dialog is moved to the end
    // afterwards.
    MainSettingPanel* settingsPanel = BuildSettings(canvas, dialog, resolutions, true);
    if (auto* rect = settingsPanel->GetComponent<RectTransform>())
        rect->anchoredPosition = {200, 0};
    dialog->transform()->SetAsLastSibling();
    GameObject* blocker = ClickBlocker(canvas, "Pause Click Blocker", false);

    manager->menuGO = menu;
    manager->inGameMenuGO = entries;
    manager->firstMenuGO = resume->gameObject();
    manager->settingEntryButtonGO = settingsEntry->gameObject();
    manager->settingGO = settingsPanel->gameObject();
    manager->clickBlocker = blocker;
    manager->showHintMenu = hints;
    manager->skipLevelWaitMenu = wait;
    manager->skipLevelMenu = skip;
    manager->pauseTitle = title;
    manager->instructionNode = instructionGroup;
    manager->menuOrderUpdater = entries->AddComponent<MenuOrderUpdater>();
    manager->menuNode = entries->transform();
    manager->sidePanelTF = panel->GetComponent<RectTransform>();
    manager->sidePanelHideAnchor = hide->GetComponent<RectTransform>();
    manager->sidePanelShowAnchor = show->GetComponent<RectTransform>();
    manager->sidePanelSettingAnchor = beside->GetComponent<RectTransform>();
    manager->playNextLevelOnSkip = settings.playNextLevelOnSkip;
    manager->checkSkipLevels = true;
    // Hidden last, once everything is wired.
    menu->SetActive(false);
    return manager;
}

// Builds nothing by itself: the callback has to be registered before a level is set up for that
// level to get a menu.
void Register() {
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context& context) {
        GameObject* canvas = context.canvas.Get();
        // The pause menu belongs to levels that are played: the title's backdrop is a level too, and
        // a pause key there would open the level's menu over the title.
        if (!canvas || !context.source || context.source->name == GameLauncher::LEVEL_OPEN_SCENE)
            return;
        // The source was checked for null above, before its name was read. The returned manager is
        // dropped because it lives on as a component under the canvas.
        Build(canvas, context.source->settings);
    });
}

} // namespace PauseMenuPart
