#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventBus.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

engine::Task<> LevelListPanel::UpdatePanelAsync(bool /*keepScrolling*/) {
    co_return;
}

void LevelListPanel::HideLevelCellMenu() {}

void LevelListPanel::ClearRecoverCellSelection() {}

void LevelListPanel::CreateNewLevel() {
    if (GameLauncher::InLoadingState)
        return;
    engine::Dispatch(this, LDEvent::CreateLevel);
}

void LevelListPanel::GotoMainMenu() {
    if (GameLauncher::InLoadingState)
        return;
    GameLauncher::LoadMainMenu();
}

namespace {

void Place(engine::GameObject* object, engine::Vector2 anchor, engine::Vector2 position,
           engine::Vector2 size) {
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
}

} // namespace

LevelListPanel* BuildLevelListPanel(engine::GameObject* canvas) {
    engine::GameObject* object = engine::GameObject::Create("Level List", canvas->transform());
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    // Opaque: the browse screen shows no level behind it.
    object->AddComponent<engine::ui::Image>()->color = engine::Color(0.1f, 0.11f, 0.14f, 1);
    auto* panel = object->AddComponent<LevelListPanel>();

    engine::GameObject* title = engine::GameObject::Create("Title", object->transform());
    title->AddComponent<engine::ui::RectTransform>();
    Place(title, {0.5f, 1}, {0, -60}, {600, 48});
    auto* text = title->AddComponent<engine::ui::Text>();
    text->text = "Level Design";
    text->fontSize = 28;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;

    const engine::Ref<LevelListPanel> self(panel);
    engine::GameObject* create = BuildLdButton(object, "New Level", "New level", [self] {
        if (LevelListPanel* list = self.Get())
            list->CreateNewLevel();
    });
    Place(create, {0.5f, 0.5f}, {0, 30}, {240, 48});
    engine::GameObject* back = BuildLdButton(object, "Back To Title", "Back to title", [self] {
        if (LevelListPanel* list = self.Get())
            list->GotoMainMenu();
    });
    Place(back, {0.5f, 0.5f}, {0, -40}, {240, 48});
    object->SetActive(false);
    return panel;
}
