#pragma once
// A developer scene of the menu kit, not listed to players: a scrolling list of setting rows (a
// toggle row, a slider, a toggle, a stepped row), a confirm dialog that Return opens over the
// list and a name field below it. It logs each change of selection, each row's new value and each answer with
// its key, one line per happening with the frame first, so that a scripted run can be compared with another.

#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "engine/core/Scene.h"
#include "engine/events/EventListener.h"

#include <string>
#include <vector>

class MenuKitCheck : public engine::EventListener {
public:
    static constexpr const char* kSceneName = "Menu Kit Check";
    static constexpr const char* kQuestionKey = "Menu Kit Apply";

    engine::Ref<engine::GameObject> list;
    engine::Ref<MenuOrderUpdater> order;
    engine::Ref<ZuriConfirmDialog> dialog;
    bool questionOpen = false;

    void Start() override;
    void Update() override;
    void OnYes(std::string key);
    void OnNo(std::string key);

    static void Build(engine::Scene& scene);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Answer(const char* answer, const std::string& key);
    std::string ValueOf(engine::GameObject* row) const;
    std::string selected_ = "-";
    std::vector<std::string> values_;
    engine::Ref<engine::GameObject> asker_;
};
