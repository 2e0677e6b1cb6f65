#pragma once
// Base of the pop-up pickers over the settings screen: at its first opening it spawns one entry per
// choice from the entry template (later openings keep them), rings their navigation, selects the
// entry of the current value a frame later, turns a clicked entry into an index, and closes on the
// cancel action, giving back the selection it found when it opened.

#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"

#include <memory>

class ZuriInputManager;

class ZuriPopList : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> menuPrefab;
    engine::Ref<engine::Transform> menuSpawnRoot;
    engine::Ref<MenuOrderUpdater> orderUpdater;
    engine::Ref<ZuriInputManager> zuriInput;
    engine::Ref<engine::GameObject> selectedGOCache;
    bool hasInit = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SpawnMenus(int spawnCount);
    void RefreshMenu();
    virtual void SetMenu(engine::ui::Text* textLabel, int index);
    virtual void Close();
    // Nothing when the transform is not one of the entries.
    void OnMenuClick(engine::Transform* menu);
    virtual void OnMenuClick(int index);

protected:
    // The choices, read at the first opening.
    virtual void PrepareChoices() {}
    virtual int ChoiceCount() const { return 0; }
    // The entry of the current value, or -1 for none.
    virtual int CurrentChoice() const { return -1; }

private:
    engine::Task<void> Open();
};
