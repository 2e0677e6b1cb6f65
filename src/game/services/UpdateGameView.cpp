/*
 * Builds a full-screen update prompt in code and opens the store page when its button is clicked.
 * Create returns the view on an inactive root, Show activates it, and Awake ties the click to
 * UpdateMyApp, which opens the address built from the settings. updateButton must be set before
 * Awake runs, and OnDestroy removes the click handler because it captures this view.
 */
#include "game/services/UpdateGameView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Appends the running app's identifier to the base address, so googlePlayBaseUrl must end exactly
// where the id begins.
std::string AppUpdateSettings::GetGooglePlayUrl() const {
    return googlePlayBaseUrl + engine::Application::identifier();
}

namespace {

// Anchors at opposite corners with no extra size make the rectangle follow its parent's full area.
engine::ui::RectTransform* Stretch(engine::GameObject* object) {
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

} // namespace

UpdateGameView* UpdateGameView::Create() {
    engine::GameObject* root = engine::GameObject::Create("Update Game View");
    // Inactive before the view component is added: updateButton is filled in only after that, and
    // an Awake that ran at once would find no button.
    root->SetActive(false);
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = 100;
    Stretch(root);
    engine::GameObject* panel = engine::GameObject::Create("Panel", root->transform());
    Stretch(panel);
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0.08f, 0.09f, 0.12f, 0.95f);

    engine::GameObject* message = engine::GameObject::Create("Message", root->transform());
    auto* messageRect = message->AddComponent<engine::ui::RectTransform>();
    messageRect->anchoredPosition = {0, 60};
    messageRect->sizeDelta = {720, 120};
    auto* text = message->AddComponent<engine::ui::Text>();
    text->text = "A new version of the game is available.\nPlease update to keep playing.";
    text->alignment = engine::TextAnchor::MiddleCenter;

    engine::GameObject* button = engine::GameObject::Create("Update Button", root->transform());
    auto* buttonRect = button->AddComponent<engine::ui::RectTransform>();
    buttonRect->anchoredPosition = {0, -80};
    buttonRect->sizeDelta = {280, 80};
    button->AddComponent<engine::ui::Image>()->color = engine::Color(0.2f, 0.55f, 0.3f, 1);
    engine::GameObject* label = engine::GameObject::Create("Label", button->transform());
    Stretch(label);
    auto* labelText = label->AddComponent<engine::ui::Text>();
    labelText->text = "Update";
    labelText->alignment = engine::TextAnchor::MiddleCenter;
    // The label covers the whole button, so it must not take the clicks meant for the button.
    labelText->raycastTarget = false;

    auto* view = root->AddComponent<UpdateGameView>();
    view->updateButton = button->AddComponent<engine::ui::Button>();
    return view;
}

void UpdateGameView::Awake() {
    if (engine::ui::Button* button = updateButton.Get())
        clickId_ = button->onClick.Add([this] { UpdateMyApp(); });
}

void UpdateGameView::OnDestroy() {
    // The button may already be gone, and clickId_ is still 0 when Awake never subscribed.
    if (engine::ui::Button* button = updateButton.Get(); button && clickId_ != 0)
        button->onClick.Remove(clickId_);
}

void UpdateGameView::Show() {
    gameObject()->SetActive(true);
}

void UpdateGameView::UpdateMyApp() {
    // The one store page on every platform: the view's button names no other.
    engine::Application::OpenURL(appUpdateSettings.GetGooglePlayUrl());
}
