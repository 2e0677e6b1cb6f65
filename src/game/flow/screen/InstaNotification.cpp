/*
 * Registers a template for a notification bar, makes one instance of it on demand and slides its
 * window in and out. Show loads the instance, switches it on, sets the text and starts the slide.
 * Both slides run through one routine and share one tween id, so the later one takes over from the
 * earlier.
 */
#include "game/flow/screen/InstaNotification.h"

#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/settings/MenuBuilder.h"
#include "tween/TweenExt.h"

#include <algorithm>

namespace {

// The constant exists for its initialiser's side effect: the template is registered during static
// initialisation, before LoadPrefab asks for it by path.
const bool kTemplate = [] {
    engine::Template::Register(InstaNotification::resourcePath, "Insta Notification",
                               &InstaNotification::BuildTemplate);
    return true;
}();

} // namespace

void InstaNotification::BuildTemplate(engine::GameObject& root) {
    MenuBuilder::Stretch(&root);
    auto* notification = root.AddComponent<InstaNotification>();
    // At the bottom of the screen; the window waits below it.
    constexpr engine::Vector2 kSize{900, 96};
    engine::GameObject* panel = engine::GameObject::Create("Panel", root.transform());
    notification->panelRect = MenuBuilder::Place(panel, {0.5f, 0}, {0, 0}, kSize);
    engine::GameObject* window = engine::GameObject::Create("Window", root.transform());
    // The window starts with its centre at y = -48, half its height of 96 below the panel's
    // anchor, which is also where HideTween leaves it.
    notification->windowRect = MenuBuilder::Place(window, {0.5f, 0}, {0, -kSize.y / 2}, kSize);
    auto* back = window->AddComponent<engine::ui::Image>();
    back->color = engine::Color(0.1f, 0.1f, 0.14f, 0.92f);
    back->raycastTarget = false;
    engine::GameObject* label = engine::GameObject::Create("Label", window->transform());
    MenuBuilder::Stretch(label)->sizeDelta = {-40, 0};
    auto* text = label->AddComponent<engine::ui::Text>();
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->fontSize = 30;
    text->raycastTarget = false;
    notification->mainLabel = text;
}

void InstaNotification::Show(const std::string& text) {
    LoadPrefab();
    InstaNotification* shown = instance.Get();
    if (!shown)
        return;
    // A finished HideTween leaves the object switched off, so it has to be switched on again
    // before it can show.
    shown->gameObject()->SetActive(true);
    shown->_Show(text);
    shown->ShowTween();
}

// An early return leaves `instance` empty, so the next Show tries again, for example once a
// curtain exists.
void InstaNotification::LoadPrefab() {
    if (instance)
        return;
    const LdCurtain* curtain = LdCurtain::instance.Get();
    if (!curtain)
        return;
    const auto source = engine::Template::Load(resourcePath);
    if (!source)
        return;
    engine::Transform* parent = curtain->transform()->parent();
    engine::GameObject* made = engine::Instantiate(*source, parent);
    instance = made->GetComponent<InstaNotification>();
    // Just below the curtain in drawing order, so that the curtain covers it.
    made->transform()->SetSiblingIndex(std::max(0, curtain->transform()->GetSiblingIndex() - 1));
}

void InstaNotification::_Show(const std::string& text) {
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = text;
}

void InstaNotification::ShowTween() {
    const engine::ui::RectTransform* panel = panelRect.Get();
    if (panel)
        Slide(panel->size().y / 2, false);
}

void InstaNotification::HideTween() {
    const engine::ui::RectTransform* panel = panelRect.Get();
    if (panel)
        Slide(-panel->size().y / 2, true);
}

// Slides from the window's present position, so a change of direction midway continues from there.
// With a panel 96 high, showing ends at y = 48 and hiding at y = -48; x goes to the panel's own.
void InstaNotification::Slide(float y, bool hideAtEnd) {
    engine::ui::RectTransform* window = windowRect.Get();
    const engine::ui::RectTransform* panel = panelRect.Get();
    if (!window || !panel)
        return;
    // The callbacks hold references and look the objects up again on each call, so an object
    // destroyed during the slide is skipped.
    const engine::Ref<engine::ui::RectTransform> moved(window);
    const engine::Ref<engine::GameObject> self(gameObject());
    engine::Tween& tween = TweenExt::Tween(this, window->anchoredPosition, {panel->anchoredPosition.x, y})
                               .SetTime(kSlideTime)
                               .SetEase(engine::Easing::OutCubic)
                               .SetOnUpdateVector2([moved](engine::Vector2 at) {
                                   if (engine::ui::RectTransform* rect = moved.Get())
                                       rect->anchoredPosition = at;
                               });
    if (hideAtEnd)
        tween.SetOnComplete([self] {
            if (engine::GameObject* object = self.Get())
                object->SetActive(false);
        });
    // Storing the tween in the shared id lets a show replace a running hide, whose completion
    // would otherwise switch the notification off again.
    TweenExt::setTweenId(tween, posTween);
}

// The check keeps the destruction of another copy from clearing the reference to the one in use.
void InstaNotification::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}
