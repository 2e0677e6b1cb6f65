/*
 * Runs a pop-up list from opening to cancel. Enabling the object starts `Open`, which saves and
 * clears the selection, spawns the entries if this is the first time, waits a frame, then
 * initialises the rows and selects the current choice. Derived lists supply the count, labels,
 * current choice and click action. An entry's position under the spawn root is its choice index
 * throughout, so the order of the children must match the order of the choices.
 */
#include "game/ui/settings/ZuriPopList.h"

#include "game/ui/settings/rows/ISettingEntry.h"
#include "game/ui/settings/rows/SEButton.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/VeskSFXUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/EventSystem.h"

void ZuriPopList::Awake() {
    // An input manager assigned beforehand is kept.
    if (!zuriInput)
        zuriInput = ZuriInputManager::GetInstance();
}

void ZuriPopList::OnEnable() {
    GameUtil::Run(Open());
}

engine::Task<void> ZuriPopList::Open() {
    VeskSFXUtil::PlayUIOpen(this);
    auto& events = engine::ui::EventSystem::Get();
    // Must be read before the next line clears the selection, or `Close` would have nothing to
    // give back.
    selectedGOCache = events.currentSelectedGameObject();
    events.SetSelectedGameObject(nullptr);
    if (!hasInit) {
        hasInit = true;
        PrepareChoices();
        SpawnMenus(ChoiceCount());
    }
    co_await GameUtil::WaitForNextFrame(this);
    RefreshMenu();
    engine::Transform* root = menuSpawnRoot.Get();
    if (!root || root->childCount() == 0)
        co_return;
    // Asked at every opening, unlike the count, so the selection follows a value changed since the
    // last one.
    int choice = CurrentChoice();
    if (choice < 0 || choice >= root->childCount())
        co_return;
    engine::GameObject* entry = root->GetChild(choice)->gameObject();
    auto* button = entry->GetComponentInChildren<SEButton>();
    events.SetSelectedGameObject(button ? button->gameObject() : entry);
}

void ZuriPopList::SpawnMenus(int spawnCount) {
    engine::Transform* root = menuSpawnRoot.Get();
    if (!root || !menuPrefab) {
        engine::Log::Warning("ZuriPopList {}: no entry template or spawn root", gameObject()->name);
        return;
    }
    GameUtil::DestroyAllChildren(root);
    // The click handlers hold references, not raw pointers, so a click after the list or entry is
    // gone finds null.
    engine::Ref<ZuriPopList> self(this);
    for (int index = 0; index < spawnCount; ++index) {
        engine::GameObject* copy = engine::Instantiate(*menuPrefab, root);
        copy->SetActive(true);
        auto* button = copy->GetComponentInChildren<SEButton>(true);
        // An entry without a button still stays under the root, so the entries after it keep the
        // right index.
        if (!button)
            continue;
        SetMenu(button->valueLabel.Get(), index);
        engine::Ref<engine::Transform> entry(copy->transform());
        button->OnClick.Add([self, entry] {
            if (auto* list = self.Get())
                list->OnMenuClick(entry.Get());
        });
    }
}

void ZuriPopList::RefreshMenu() {
    if (engine::Transform* root = menuSpawnRoot.Get())
        for (ISettingEntry* row : root->gameObject()->GetComponentsInChildren<ISettingEntry>())
            if (row->isActiveAndEnabled())
                row->OnInit(false, nullptr);
    // Comes after the rows' `OnInit`, so the order is refreshed over initialised rows.
    if (auto* updater = orderUpdater.Get())
        updater->Refresh();
}

void ZuriPopList::SetMenu(engine::ui::Text* textLabel, int index) {
    if (textLabel)
        textLabel->text = std::to_string(index);
}

void ZuriPopList::Close() {
    gameObject()->SetActive(false);
    engine::ui::EventSystem::Get().SetSelectedGameObject(selectedGOCache.Get());
    VeskSFXUtil::PlayUIOpen(this);
}

void ZuriPopList::OnMenuClick(engine::Transform* menu) {
    engine::Transform* root = menuSpawnRoot.Get();
    if (!root || !menu)
        return;
    // The index is worked out at click time from the child order: the third child gives 2.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i) == menu) {
            OnMenuClick(i);
            return;
        }
}

void ZuriPopList::OnMenuClick(int index) {
    engine::Log::Info("OnMenuClick: {}", index);
}

void ZuriPopList::Update() {
    bool cancel = false;
    // The mapping is consulted only when there is no input manager, and then for player 0 alone.
    if (auto* input = zuriInput.Get())
        cancel = input->IsUICancelDown();
    else if (auto* mapping = engine::input::InputMapping::TryGet(); mapping && mapping->isReady())
        cancel = mapping->GetPlayer(0).GetButtonDown("UI Cancel");
    if (cancel)
        Close();
}
