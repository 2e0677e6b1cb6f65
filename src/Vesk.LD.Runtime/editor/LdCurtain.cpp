/*
 * Slides a full-screen sheet over the editor and away again, for flows that await Show and Hide.
 * Both are static and work on whichever curtain `instance` names. Awake claims that place and
 * OnDestroy gives it up, while Start records the hidden position that Hide later slides back to.
 * BuildLdCurtain therefore has to place the sheet below the screen before Start runs.
 */
#include "Vesk.LD.Runtime/editor/LdCurtain.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/ui/settings/MenuBuilder.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Stands in for the canvas height when the canvas has no rect or reports no height.
constexpr float kFallbackScreenHeight = 1080;

} // namespace

void LdCurtain::Awake() {
    if (LdCurtain* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
}

void LdCurtain::Start() {
    if (engine::ui::RectTransform* curtain = curtainTF.Get()) {
        // Hide has no other source for its target, so a later move of the sheet does not change
        // where it goes.
        hiddenPos = curtain->anchoredPosition;
        curtain->gameObject()->SetActive(false);
    }
}

void LdCurtain::OnDestroy() {
    // When a newer curtain has replaced this one, `instance` already names the newer, and clearing
    // it would lose that one.
    if (instance.Get() == this)
        instance = nullptr;
}

engine::Task<void> LdCurtain::Show() {
    LdCurtain* curtain = instance.Get();
    if (!curtain)
        co_return;
    engine::PlayTrace::Write("curtain", "show");
    if (engine::GameObject* blur = curtain->blurGO.Get())
        blur->SetActive(false);
    if (engine::ui::RectTransform* rect = curtain->curtainTF.Get()) {
        // Hide leaves the sheet inactive once its slide ends, so it has to be switched on again
        // before it can be seen sliding.
        rect->gameObject()->SetActive(true);
        if (engine::ui::Image* image = curtain->mainImage.Get())
            TweenExtUI::TweenAlpha(image, 0.0f, 1.0f)
                .SetTime(curtain->showTime)
                .SetEase(EaseType::Out(Ease::Cubic));
        // Show and Hide keep their slide in the same handle, `posTween`, as both move the same
        // rect.
        TweenExt::setTweenId(TweenExt::TweenPos(rect, engine::Vector3(0, 0, 0), curtain->showTime)
                                 .SetEase(EaseType::Out(Ease::Cubic)),
                             curtain->posTween);
    }
    // As long as the slide, but counted separately: the wait runs its time even when there is no
    // sheet to move.
    engine::DelayAwaiter wait = GameUtil::TaskDelay(curtain, curtain->showTime);
    co_await wait;
}

engine::Task<void> LdCurtain::Hide() {
    LdCurtain* curtain = instance.Get();
    if (!curtain)
        co_return;
    engine::PlayTrace::Write("curtain", "hide");
    if (engine::GameObject* blur = curtain->blurGO.Get())
        blur->SetActive(true);
    if (engine::ui::RectTransform* rect = curtain->curtainTF.Get()) {
        // The slide's callback runs later, when the curtain or its parts may be gone, so it holds
        // a Ref and looks each part up again.
        engine::Ref<LdCurtain> self(curtain);
        const engine::Vector2 hidden = curtain->hiddenPos;
        TweenExt::setTweenId(
            TweenExt::TweenPos(rect, engine::Vector3(hidden.x, hidden.y, 0), curtain->showTime)
                .SetEase(EaseType::In(Ease::Cubic))
                .SetOnComplete([self] {
                    LdCurtain* c = self.Get();
                    if (!c)
                        return;
                    // The blur was switched on only for the way out; it goes off together with the
                    // sheet.
                    if (engine::GameObject* blur = c->blurGO.Get())
                        blur->SetActive(false);
                    if (engine::ui::RectTransform* r = c->curtainTF.Get())
                        r->gameObject()->SetActive(false);
                }),
            curtain->posTween);
    }
    engine::DelayAwaiter wait = GameUtil::TaskDelay(curtain, curtain->showTime);
    co_await wait;
}

LdCurtain* BuildLdCurtain(engine::GameObject* canvas) {
    using engine::GameObject;
    GameObject* root = MenuBuilder::Node(canvas, "Ld Curtain");
    MenuBuilder::Stretch(root);
    GameObject* blur = GameObject::Create("Blur", root->transform());
    MenuBuilder::Stretch(blur);
    blur->AddComponent<engine::ui::Image>()->color = engine::Color(0.05f, 0.05f, 0.08f, 0.45f);
    blur->SetActive(false);
    GameObject* sheet = GameObject::Create("Curtain", root->transform());
    engine::ui::RectTransform* rect = MenuBuilder::Stretch(sheet);
    // Hidden one screen below: the canvas is as tall as the screen, taken here once.
    const auto* canvasRect = canvas->GetComponent<engine::ui::RectTransform>();
    const float height = canvasRect ? GameUtil::GetHeight(canvasRect) : 0.0f;
    // A canvas 1440 high puts the sheet at y −1440; with no usable height it is −1080.
    rect->anchoredPosition = {0, -(height > 0 ? height : kFallbackScreenHeight)};
    auto* image = sheet->AddComponent<engine::ui::Image>();
    image->color = engine::Color(0.09f, 0.1f, 0.15f, 1);
    MenuBuilder::Label(sheet, "Label", {0, 0}, {600, 60}, engine::TextAnchor::MiddleCenter, 30)->text =
        "Loading";
    // Awake needs none of the references, so they can be filled in after the component is added.
    // Start does read `curtainTF`, so they must be set before it runs.
    auto* curtain = root->AddComponent<LdCurtain>();
    curtain->curtainTF = rect;
    curtain->blurGO = blur;
    curtain->mainImage = image;
    return curtain;
}
