/*
 * Runs the developer menu from creation to action. CreateAtStart makes the root object, sets the
 * container and has BuildRows fill it from ButtonGroups; toggleGroups, buttonGrid and the group
 * lists share one row index. Clicks and the keys polled in Update both end in TriggerByName, which
 * picks the action by comparing text, so a button's object name is also its command. ToggleExpand
 * only switches the rows and the pad selection, and the keys work while the menu is closed.
 * Expanding the quick scenes rewrites one grid row, after which the navigation has to be linked
 * again.
 */
#include "devtools/TouchScreenCheat.h"

#include "DrumelRunTime/GameUtil.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/LevelCheat.h"
#include "devtools/TilesOptimization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputMapping.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/GameService.h"
#include "engine/services/LogConsole.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ConsoleWindow.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PerformanceOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/abilities/KittyCharacterFreeMove.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/tubes/TubeUnit.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskGooglePlay.h"
#include "game/ui/touch/MainGameTouchButtonsLoader.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <regex>

namespace {

// Under the console and the performance overlay, above the game's canvases.
constexpr int kSortingOrder = 32500;
// The step from one row to the next. A button is kGap lower than this, 44 units, which leaves the
// space between rows.
constexpr float kRowHeight = 50;
// Also the threshold for the label size in MakeButton: narrower buttons, such as the 96 wide level
// buttons, get font size 15 instead of 18.
constexpr float kButtonWidth = 170;
constexpr float kWideButtonWidth = 250;
constexpr float kQuickButtonWidth = 96;
constexpr float kGap = 6;
constexpr float kRenewNavigationSeconds = 0.6f;
// Shared by the button list, the width choice in BuildRows and the test in TriggerByName, so the
// three cannot drift apart.
constexpr const char* kQuickScene = "Quick Scene";

// Reuses a RectTransform the object already has and adds one otherwise. Anchors and pivot sit at
// the parent's top left corner with y pointing up, so offsets downwards are negative: {4, -4} is 4
// units in from the left and 4 below the top.
engine::ui::RectTransform* TopLeft(engine::GameObject* object, engine::Vector2 position,
                                   engine::Vector2 size) {
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (!rect)
        rect = object->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

engine::ui::Text* Label(engine::GameObject* parent, const std::string& text, float fontSize) {
    engine::GameObject* object = engine::GameObject::Create("Label", parent->transform());
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    // The anchors span the parent, so sizeDelta is a difference from the parent's size: -8 makes
    // the text 162 wide on a button of 170.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {-8, 0};
    auto* label = object->AddComponent<engine::ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Pointer hits pass through the text to the button's own image.
    label->raycastTarget = false;
    return label;
}

void Trace(const std::string& text) {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write("menu", "cheat " + text);
}

// Text is being typed: the console's line or any field of a menu or the editor.
bool Typing() {
    if (engine::LogConsole::IsWindowShown())
        return true;
    for (const engine::ui::InputField* field :
         engine::GameObject::FindObjectsOfType<engine::ui::InputField>())
        if (field->isFocused())
            return true;
    return false;
}

// Gathers the roots of all loaded scenes into a separate list, so callers can switch objects on
// and off while they walk it.
std::vector<engine::GameObject*> Roots() {
    std::vector<engine::GameObject*> roots;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (const engine::Scene* scene = engine::SceneManager::GetSceneAt(i))
            for (engine::GameObject* root : scene->GetRootGameObjects())
                roots.push_back(root);
    return roots;
}

} // namespace

// The rows are switched before the selection moves, so the first button is already active when it
// gets selected. Opening remembers what was selected before and closing gives that back; if the
// remembered object is gone by then, the selection becomes empty.
void VeskTouchCheat::ToggleExpand() {
    isExpanded_ = !isExpanded_;
    for (const auto& row : toggleGroups)
        if (engine::GameObject* object = row.Get())
            object->SetActive(isExpanded_);
    auto& events = engine::ui::EventSystem::Get();
    if (isExpanded_) {
        lastSelectedObject = events.currentSelectedGameObject();
        if (!buttonGrid.empty() && !buttonGrid[0].empty())
            if (engine::ui::Button* first = buttonGrid[0][0].Get())
                events.SetSelectedGameObject(first->gameObject());
    } else {
        events.SetSelectedGameObject(lastSelectedObject.Get());
    }
    Trace(isExpanded_ ? "open" : "close");
}

void VeskTouchCheat::TriggerByButtonName(engine::ui::Button* button) {
    if (button)
        TriggerByName(button->gameObject()->name, button);
}

// Works on the group lists, not on the grid, whose rows are padded to equal length. Going down
// from column 5 of the first row into the second, which has three entries, gives 2.
int VeskTouchCheat::FindClosestButtonIndex(int row, int column) const {
    const auto& groups = ButtonGroups();
    if (row < 0 || row >= int(groups.size()) || groups[size_t(row)].empty())
        return -1;
    return std::clamp(column, 0, int(groups[size_t(row)].size()) - 1);
}

void VeskTouchCheat::SetUpNavigation() {
    const auto& groups = ButtonGroups();
    // Answers null for positions outside the grid and for padding entries. The left and right
    // links rely on this: the last button of a short row finds an empty entry to its right and
    // gets no neighbour there.
    auto cell = [this](int row, int column) -> engine::ui::Button* {
        if (row < 0 || row >= int(buttonGrid.size()) || column < 0 ||
            column >= int(buttonGrid[size_t(row)].size()))
            return nullptr;
        return buttonGrid[size_t(row)][size_t(column)].Get();
    };
    for (int g = 0; g < int(groups.size()); ++g)
        for (int c = 0; c < int(groups[size_t(g)].size()); ++c) {
            engine::ui::Button* button = cell(g, c);
            if (!button)
                continue;
            engine::ui::Navigation& nav = button->navigation;
            nav.mode = engine::ui::Navigation::Mode::Explicit;
            const int up = FindClosestButtonIndex(g - 1, c);
            const int down = FindClosestButtonIndex(g + 1, c);
            // The first row has no link upwards and the last none downwards, because the index
            // comes back as -1. The selection does not wrap around.
            nav.selectOnUp = up >= 0 ? cell(g - 1, up) : nullptr;
            nav.selectOnDown = down >= 0 ? cell(g + 1, down) : nullptr;
            nav.selectOnLeft = cell(g, c - 1);
            nav.selectOnRight = cell(g, c + 1);
        }
}

// Appends a button to the right end of the row. Its name becomes the label and also the command
// that TriggerByButtonName reads back, so renaming the object changes what a click does.
engine::ui::Button* VeskTouchCheat::MakeButton(engine::Transform* row, const std::string& name, float width) {
    engine::GameObject* object = engine::GameObject::Create(name, row);
    // The new object is already a child of the row, so its own index is the child count less one
    // and the loop below looks only at the buttons before it.
    const int column = row->childCount() - 1;
    float x = 0;
    for (int i = 0; i < column; ++i)
        if (auto* rect = row->GetChild(i)->gameObject()->GetComponent<engine::ui::RectTransform>())
            x = std::max(x, rect->anchoredPosition.x + rect->sizeDelta.x + kGap);
    TopLeft(object, {x, 0}, {width, kRowHeight - kGap});
    object->AddComponent<engine::ui::Image>()->color = engine::Color(0.22f, 0.24f, 0.32f, 0.92f);
    Label(object, name, width < kButtonWidth ? 15 : 18);
    auto* button = object->AddComponent<engine::ui::Button>();
    // The handler keeps Refs instead of raw pointers, as the menu can be destroyed by "Hide" and
    // the button by the quick scene expansion.
    engine::Ref<VeskTouchCheat> menu(this);
    engine::Ref<engine::ui::Button> self(button);
    button->onClick.Add([menu, self] {
        if (VeskTouchCheat* owner = menu.Get())
            owner->TriggerByButtonName(self.Get());
    });
    return button;
}

// Needs `container` set beforehand, since the rows are made under it. Both lists are reassigned
// first, so their indices match the groups from the start.
void VeskTouchCheat::BuildRows() {
    const auto& groups = ButtonGroups();
    size_t columns = 0;
    for (const auto& group : groups)
        columns = std::max(columns, group.size());
    toggleGroups.assign(groups.size(), {});
    // Each grid row gets the length of the longest group, six here, and entries past a group's end
    // stay empty.
    buttonGrid.assign(groups.size(), std::vector<engine::Ref<engine::ui::Button>>(columns));
    for (size_t g = 0; g < groups.size(); ++g) {
        engine::GameObject* row = engine::GameObject::Create("Row", container.Get());
        TopLeft(row, {0, -float(g) * kRowHeight}, {kButtonWidth * 6, kRowHeight});
        for (size_t c = 0; c < groups[g].size(); ++c)
            buttonGrid[g][c] = MakeButton(row->transform(), groups[g][c],
                                          groups[g][c] == kQuickScene ? kWideButtonWidth : kButtonWidth);
        // The rows start inactive to agree with isExpanded_, which starts false; otherwise the
        // first ToggleExpand would show nothing new.
        row->SetActive(false);
        toggleGroups[g] = row;
    }
    // Comes after the whole grid is filled, because a button links to the row below it as well.
    SetUpNavigation();
}

// Each entry must equal a name tested in TriggerByName letter for letter; an unknown one is merely
// logged and traced. The seven rows also match the container height set in CreateAtStart.
const std::vector<std::vector<std::string>>& TouchScreenCheat::ButtonGroups() const {
    static const std::vector<std::vector<std::string>> groups = {
        {"Perf Overlay", "Console", "Control Mapper", "Touch Scheme", "Touch Scheme Save",
         "Touch Scheme Restore"},
        {"Cheat On", "Unlock All Levels", "Unlock All Skins"},
        {"Outline Targets", "Outline Render", "Scene Visual", "Toggle Tubes", "Toggle Particles",
         "Toggle Tiles"},
        {"Skip", "Duvev Free Move"},
        {kQuickScene},
        {"Hide", "disconnect controller", "reconnect controller"},
        {"Show Achievements", "Authenticate"},
    };
    return groups;
}

TouchScreenCheat* TouchScreenCheat::CreateAtStart() {
    if (!LevelCheat::InDevMode())
        return nullptr;
    engine::GameObject* root = engine::GameObject::Create("Touch Screen Cheat");
    auto* rootRect = root->AddComponent<engine::ui::RectTransform>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    rootRect->sizeDelta = {0, 0};
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = kSortingOrder;
    // Keeps the menu through scene changes, which the quick scenes and the level skip rely on.
    engine::SceneManager::MarkPersistent(root);
    auto* menu = root->AddComponent<TouchScreenCheat>();

    engine::GameObject* corner = engine::GameObject::Create("DEV", root->transform());
    TopLeft(corner, {4, -4}, {56, 30});
    corner->AddComponent<engine::ui::Image>()->color = engine::Color(0.5f, 0.2f, 0.2f, 0.8f);
    Label(corner, "DEV", 15);
    engine::Ref<TouchScreenCheat> owner(menu);
    corner->AddComponent<engine::ui::Button>()->onClick.Add([owner] {
        if (TouchScreenCheat* target = owner.Get())
            target->ToggleExpand();
    });

    engine::GameObject* rows = engine::GameObject::Create("Container", root->transform());
    TopLeft(rows, {10, -40}, {kButtonWidth * 6, kRowHeight * 7});
    // Must be set before BuildRows, which reads it as the parent of the rows.
    menu->container = rows->transform();
    engine::GameObject* print = engine::GameObject::Create("Print Label", root->transform());
    auto* printRect = print->AddComponent<engine::ui::RectTransform>();
    printRect->anchorMin = printRect->anchorMax = printRect->pivot = {1, 1};
    printRect->anchoredPosition = {-10, -110};
    printRect->sizeDelta = {320, 40};
    auto* printText = print->AddComponent<engine::ui::Text>();
    printText->fontSize = 20;
    printText->alignment = engine::TextAnchor::MiddleRight;
    printText->raycastTarget = false;
    // The label hangs under the root and not under the container, so the result of the B key shows
    // even while the rows are closed.
    menu->printLabel = printText;
    menu->BuildRows();
    return menu;
}

// Reports only the change from up to down. Each call stores the new state, so a second call for
// the same key in one frame answers false; call it once per key and frame. The scancode indexes
// held_ directly and must lie between 0 and 511. Without an input mapping the key counts as
// released.
bool TouchScreenCheat::Pressed(int scancode) {
    engine::input::InputMapping* mapping = engine::input::InputMapping::TryGet();
    const bool down = mapping && mapping->keyboard().GetButton(scancode);
    const bool pressed = down && !held_[size_t(scancode)];
    held_[size_t(scancode)] = down;
    return pressed;
}

void TouchScreenCheat::TraceSelection() {
    engine::GameObject* selected = engine::ui::EventSystem::Get().currentSelectedGameObject();
    if (selected == tracedSelection_.Get())
        return;
    // Stored before the checks below, so a selection outside the menu or an empty one is
    // remembered too, and coming back to the same button is traced again.
    tracedSelection_ = selected;
    if (!selected || !isExpanded())
        return;
    engine::Transform* row = selected->transform()->parent();
    // A menu button is recognised by its parent being one of the row objects, so the "DEV" corner
    // button does not count.
    const bool inMenu =
        row && std::any_of(toggleGroups.begin(), toggleGroups.end(),
                           [row](const auto& group) { return group.Get() == row->gameObject(); });
    if (inMenu)
        Trace("select " + engine::PlayTrace::Quote(selected->name));
}

void TouchScreenCheat::Update() {
    TraceSelection();
    // Every key's state is taken each frame, so that a key typed into a field is never a press later.
    const bool v = Pressed(SDL_SCANCODE_V);
    const bool b = Pressed(SDL_SCANCODE_B);
    const bool n = Pressed(SDL_SCANCODE_N);
    const bool m = Pressed(SDL_SCANCODE_M);
    // Must stay below the Pressed calls. If V goes down in a text field and the field loses focus
    // while it is still held, held_ is already true and the menu does not open.
    if (Typing())
        return;
    if (v)
        ToggleExpand();
    // No button carries this name, so the B key is its only way in. When B, N and M go down in the
    // same frame, B wins over N and N over M, and the others are dropped because their press has
    // been used up.
    if (b)
        TriggerByName("Mesh Compare", nullptr);
    else if (n)
        TriggerByName("Duvev Free Move", nullptr);
    else if (m)
        TriggerByName("Skip", nullptr);
}

// Replaces the pressed button with one button per entry of kQuickScenes, in the same row.
void TouchScreenCheat::ExpandQuickScenes(engine::ui::Button* pressed) {
    engine::Ref<TouchScreenCheat> self(this);
    // By the time this runs the grid row below has been refilled, so the neighbouring rows get
    // linked to the first level button in place of the pressed one.
    engine::TweenEngine::Get().DelayedCall(gameObject(), kRenewNavigationSeconds, [self] {
        if (TouchScreenCheat* menu = self.Get())
            menu->SetUpNavigation();
    });
    engine::Transform* row = pressed->transform()->parent();
    std::vector<engine::ui::Button*> made;
    for (const char* level : kQuickScenes)
        made.push_back(MakeButton(row, level, kQuickButtonWidth));
    // The copies sit after the pressed button, which goes.
    engine::Object::Destroy(pressed->gameObject());
    // MakeButton placed the new buttons behind the 250 wide pressed one, the first at 256. They
    // are moved to the row's start in steps of 102: 0, 102, 204 and so on.
    for (size_t i = 0; i < made.size(); ++i)
        if (auto* rect = made[i]->gameObject()->GetComponent<engine::ui::RectTransform>())
            rect->anchoredPosition = {float(i) * (kQuickButtonWidth + kGap), 0};
    for (size_t g = 0; g < toggleGroups.size(); ++g) {
        if (toggleGroups[g].Get() != row->gameObject())
            continue;
        for (size_t c = 0; c < buttonGrid[g].size(); ++c)
            buttonGrid[g][c] = c < made.size() ? made[c] : nullptr;
        return;
    }
}

// Runs one action by exact name. `button` is null when a key triggers it, so only actions that
// need the button itself may depend on it. The name is logged and traced before the action starts,
// which puts it ahead of whatever the action writes.
void TouchScreenCheat::TriggerByName(const std::string& name, engine::ui::Button* button) {
    engine::Log::Info("TriggerByName: {}", name);
    Trace("run " + engine::PlayTrace::Quote(name));
    static const std::regex kLevel(R"(^W\d{2}_L\d{2}$)");
    if (name == "Perf Overlay") {
        engine::ui::PerformanceOverlay::Toggle();
    } else if (name == "Console") {
        engine::LogConsole::ShowWindow();
    } else if (name == "Control Mapper") {
        // Reached from a button, so the menu is open and this closes it, handing the selection
        // back before the mapper is called.
        ToggleExpand();
        LevelCheat::SetControlMapper();
    } else if (name == "Cheat On") {
        LevelCheat::SetCheatState(DeveloperSettings::Get().developerCode, true);
    } else if (name == "Duvev Free Move") {
        if (KittyCharacterFreeMove* freeMove =
                engine::GameObject::FindObjectOfType<KittyCharacterFreeMove>(true)) {
            // FreeMoveEnable is read as the current state, and the opposite call follows, so the
            // same name switches the mode on and off. Without such a character nothing happens.
            if (freeMove->FreeMoveEnable())
                freeMove->DisableFreeMove();
            else
                freeMove->EnableFreeMove();
        }
    } else if (name == "Unlock All Levels") {
        GameProgress::instance()->CheatUnlockAllLevels();
    } else if (name == "Unlock All Skins") {
        LevelCheat::UnlockAllSkins();
    } else if (name == "Skip") {
        LevelCheat::SkipToNextLevel();
    } else if (name == "Outline Targets") {
        // Removes just the outline component and leaves its owner in place. This is not a toggle:
        // a second press does not bring the outlines back.
        for (engine::Outline* outline : engine::GameObject::FindObjectsOfType<engine::Outline>(true)) {
            engine::GameObject* owner = outline->gameObject();
            if (owner->name.find("Flip TF") != std::string::npos ||
                owner->GetComponent<ToastPlayerAnimation>())
                engine::Object::Destroy(outline);
        }
    } else if (name == "disconnect controller" || name == "reconnect controller") {
        // Player 0 is every player here; a pad taken from it stays connected but is read by nobody,
        // and a pad plugged in meanwhile is assigned as always.
        if (engine::input::InputMapping* mapping = engine::input::InputMapping::TryGet())
            for (engine::input::Controller* pad : mapping->joysticks())
                pad->enabled = name == "reconnect controller";
    } else if (name == "Outline Render") {
        LevelCheat::SetOutlineEnable(-1);
    } else if (name == "Scene Visual") {
        for (engine::GameObject* root : Roots())
            if (root->name == "Visual")
                root->SetActive(!root->activeSelf());
    } else if (name == "Toggle Tubes") {
        std::vector<TubeUnit*> tubes = engine::GameObject::FindObjectsOfType<TubeUnit>(true);
        // One active tube is enough to switch all of them off; only when none is active do all go
        // on. A mixed state therefore becomes uniform with the first press.
        const bool anyActive = std::any_of(tubes.begin(), tubes.end(), [](const TubeUnit* tube) {
            return tube->gameObject()->activeSelf();
        });
        for (TubeUnit* tube : tubes)
            tube->gameObject()->SetActive(!anyActive);
    } else if (name == "Toggle Particles") {
        std::vector<engine::ParticleSystem*> systems =
            engine::GameObject::FindObjectsOfType<engine::ParticleSystem>(true);
        // Decided by playing, not by the active flag: if no system plays, all the objects are
        // switched on, even those that were active already.
        const bool anyPlaying =
            std::any_of(systems.begin(), systems.end(),
                        [](const engine::ParticleSystem* system) { return system->isPlaying(); });
        for (engine::ParticleSystem* system : systems)
            system->gameObject()->SetActive(!anyPlaying);
    } else if (name == "Toggle Tiles") {
        for (engine::GameObject* root : Roots())
            root->VisitPreOrder(true, [](const engine::GameObject& object) {
                // A substring match, so the unmerged copy "Tilemap(Clone) ORG" is caught too. Each
                // object flips its own state: with one shown and the other hidden, the two swap.
                if (object.name.find(TilesOptimization::kTileMapName) != std::string::npos)
                    const_cast<engine::GameObject&>(object).SetActive(!object.activeSelf());
                return true;
            });
    } else if (name == kQuickScene) {
        // The expansion needs the button to find its row, so a call without one does nothing.
        if (button)
            ExpandQuickScenes(button);
    } else if (name == "Mesh Compare") {
        const bool merged = TilesOptimization::CompareOptimizeTiles();
        if (engine::ui::Text* label = printLabel.Get())
            label->text =
                merged ? "<color=green>Mesh Optimized</color>" : "<color=white>Mesh Not Optimized</color>";
    } else if (std::regex_match(name, kLevel)) {
        // The pattern fixes the length at seven characters, which makes the cuts valid: "W05_L13"
        // gives "W05" and "L13".
        const std::string world = name.substr(0, 3);
        const std::string level = name.substr(4, 3);
        engine::Log::Info("World: {}, Level: {}", world, level);
        // PlayLevel is given only the level's name, so the world has to be set first.
        GameProgress::SetCurrentWorld(world);
        GameProgress::PlayLevel(level);
    } else if (name == "Hide") {
        // Specified so: the console is gone for the rest of the run.
        if (engine::ui::ConsoleWindow* console = engine::ui::ConsoleWindow::Instance())
            console->gameObject()->SetActive(false);
        // The component sits on the menu's root object, so the rows, the corner button, the result
        // label and the V, B, N and M keys all go with it.
        engine::Object::Destroy(gameObject());
    } else if (name == "Touch Scheme" || name == "Touch Scheme Save" || name == "Touch Scheme Restore") {
        if (auto* layout = engine::GameObject::FindObjectOfType<MainGameTouchButtonsLoader>(true)) {
            if (name == "Touch Scheme")
                layout->EnterEditMode();
            else if (name == "Touch Scheme Save")
                layout->Save();
            else
                layout->TryRestore();
        }
    } else if (name == "Show Achievements") {
        engine::services::GameService::Get().ShowAchievementsUI();
    } else if (name == "Authenticate") {
        VeskGooglePlay::ManualAuthenticate();
    }
}
