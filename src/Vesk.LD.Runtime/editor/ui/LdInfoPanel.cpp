/*
 * Slides the information window in and out of its panel and rebuilds its text on each activation.
 * Show activates the object before it starts the slide, while Hide leaves it active until the
 * slide has ended. Both reach the window through SlideTo.
 */
#include "Vesk.LD.Runtime/editor/ui/LdInfoPanel.h"

#include "Vesk.LD.Runtime/model/LdDataManager.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/ui/settings/MenuBuilder.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"
#include "version/Version.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace {

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty one is found at every position and the loop
// would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// With version "1.2", "A\n<nobr>B <LD_VERSION>" becomes "AB 1.2".
std::string LdInfoPanel::FormatInfo(std::string text, const std::string& version) {
    ReplaceAll(text, VERSION_TAG, version);
    ReplaceAll(text, NO_BREAK, "");
    return text;
}

void LdInfoPanel::OnEnable() {
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = FormatInfo(LdDataManager::LoadInfoString(),
                                 Version::GetExtraVersion(versionKey, VersionDeliniator::Dot));
}

void LdInfoPanel::Toggle() {
    if (gameObject()->activeSelf())
        Hide();
    else
        Show();
}

void LdInfoPanel::Show() {
    engine::PlayTrace::Write("menu", "info open");
    gameObject()->SetActive(true);
    // For a panel height of 200 the target is y = 100, and -100 in Hide, which is also the y the
    // window is built at.
    if (const engine::ui::RectTransform* panel = panelRect.Get())
        SlideTo(GameUtil::GetHeight(panel) / 2, false);
}

void LdInfoPanel::Hide() {
    engine::PlayTrace::Write("menu", "info close");
    // Without a panel rect there is no slide whose end could deactivate the object, so that
    // happens at once.
    if (const engine::ui::RectTransform* panel = panelRect.Get())
        SlideTo(-GameUtil::GetHeight(panel) / 2, true);
    else
        gameObject()->SetActive(false);
}

void LdInfoPanel::SlideTo(float y, bool deactivateAtEnd) {
    engine::ui::RectTransform* window = windowRect.Get();
    const engine::ui::RectTransform* panel = panelRect.Get();
    if (!window || !panel)
        return;
    engine::Tween& tween =
        TweenExt::TweenPos(window, engine::Vector3(panel->anchoredPosition.x, y, 0), kSlideTime)
            .SetEase(EaseType::Out(Ease::Cubic));
    if (deactivateAtEnd) {
        // The callback runs after this call has returned, so it holds a Ref and checks it instead
        // of keeping `this`.
        engine::Ref<LdInfoPanel> self(this);
        tween.SetOnComplete([self] {
            if (LdInfoPanel* panel = self.Get())
                panel->gameObject()->SetActive(false);
        });
    }
    TweenExt::setTweenId(tween, posTween);
}

LdInfoPanel* BuildLdInfoPanel(engine::GameObject* canvas) {
    using engine::GameObject;
    GameObject* root = GameObject::Create("Ld Info Panel", canvas->transform());
    // Inactive before the component is added, so OnEnable first runs when the label is already
    // set.
    root->SetActive(false);
    engine::ui::RectTransform* panel = MenuBuilder::Place(root, {0.5f, 0}, {0, 100}, {900, 200});
    GameObject* window = GameObject::Create("Window", root->transform());
    engine::ui::RectTransform* windowRect = MenuBuilder::Place(window, {0.5f, 0}, {0, -100}, {900, 200});
    window->AddComponent<engine::ui::Image>()->color = MenuBuilder::kPanel;
    engine::ui::Text* label =
        MenuBuilder::Label(window, "Text", {0, 0}, {860, 170}, engine::TextAnchor::UpperLeft, 20);
    auto* info = root->AddComponent<LdInfoPanel>();
    info->mainLabel = label;
    info->panelRect = panel;
    info->windowRect = windowRect;
    return info;
}
