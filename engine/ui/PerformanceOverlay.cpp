/*
 * Shows a small panel with frame rate, frame time, object count and draw count. Toggle builds it
 * from a template on first use and afterwards only switches its object on and off. While it runs,
 * Update adds up frames and time, and Refresh turns them into averages, writes the label and
 * starts a new interval.
 */
#include "engine/ui/PerformanceOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace engine::ui {

namespace {

// Under the console, above the game's canvases.
constexpr int kSortingOrder = 32600;
constexpr Vector2 kSize{260, 92};
constexpr float kMargin = 8;

// Makes a full-screen root with the canvas, a panel in the top right corner and a label inside it.
// The overlay component comes last because it needs the finished label.
void Build(GameObject& root) {
    auto* rootRect = root.AddComponent<RectTransform>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    rootRect->sizeDelta = {0, 0};
    root.AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    GameObject* panel = GameObject::Create("Panel", root.transform());
    auto* rect = panel->AddComponent<RectTransform>();
    // Anchors and pivot share the top right corner, so the negative margins move the panel inwards
    // from there.
    rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
    rect->sizeDelta = kSize;
    rect->anchoredPosition = {-kMargin, -kMargin};
    auto* back = panel->AddComponent<Image>();
    back->color = Color(0, 0, 0, 0.6f);
    // Neither the panel nor its label is a raycast target, so the overlay does not take hits meant
    // for the game beneath it.
    back->raycastTarget = false;
    GameObject* text = GameObject::Create("Label", panel->transform());
    auto* textRect = text->AddComponent<RectTransform>();
    textRect->anchorMin = {0, 0};
    textRect->anchorMax = {1, 1};
    // The anchors stretch with the panel, so this is the difference from its size: 260 - 16 = 244
    // wide and 92 - 8 = 84 high.
    textRect->sizeDelta = {-2 * kMargin, -kMargin};
    auto* label = text->AddComponent<Text>();
    label->fontSize = 16;
    label->alignment = TextAnchor::MiddleLeft;
    label->richText = false;
    label->raycastTarget = false;
    label->color = Color(0.75f, 1.0f, 0.75f, 1);
    root.AddComponent<PerformanceOverlay>()->label = label;
}

} // namespace

void PerformanceOverlay::RegisterTemplate() {
    Template::Register(kTemplatePath, "Performance Overlay", Build);
}

// Toggle counts on this finding a switched-off overlay as well; a miss would make it build a
// second one.
PerformanceOverlay* PerformanceOverlay::Find() {
    return GameObject::FindObjectOfType<PerformanceOverlay>(true);
}

void PerformanceOverlay::Toggle() {
    if (PerformanceOverlay* overlay = Find()) {
        overlay->gameObject()->SetActive(!overlay->gameObject()->activeSelf());
        return;
    }
    // Registered here, so that a run that never shows it has no template of it.
    RegisterTemplate();
    std::shared_ptr<Template> source = Template::Load(kTemplatePath);
    if (!source)
        return;
    GameObject* made = Instantiate(*source);
    // Keeps the overlay across scene changes, so one instance serves the whole run.
    SceneManager::MarkPersistent(made);
    made->SetActive(true);
}

void PerformanceOverlay::Awake() {
    PlayTrace::AddWatch("overlay", Ref<Object>(this), [this] {
        return std::optional<std::string>(gameObject()->activeInHierarchy() ? "on" : "off");
    });
    // Fills the label at once; with no frames counted yet, rate and time read 0 until the first
    // interval ends.
    Refresh();
}

void PerformanceOverlay::Update() {
    ++frames_;
    // Unscaled time keeps the figures true when the game slows or pauses its own clock.
    const float delta = Time::unscaledDeltaTime();
    frameTime_ += delta;
    since_ += delta;
    if (since_ >= kRefreshSeconds)
        Refresh();
}

void PerformanceOverlay::Refresh() {
    Text* text = label.Get();
    // Leaves the counters running, so the first refresh with a label averages over all the time
    // since the last reset.
    if (!text)
        return;
    // 30 frames in 0.5 seconds give 60 FPS and 1000 * 0.5 / 30 = 16.67 ms. The checks for zero
    // cover the call from Awake.
    const float fps = since_ > 0 ? float(frames_) / since_ : 0;
    const float ms = frames_ > 0 ? 1000 * frameTime_ / float(frames_) : 0;
    // The objects of the loaded scenes; the persistent ones (this overlay's among them) are not counted.
    size_t objects = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (const Scene* scene = SceneManager::GetSceneAt(i))
            for (const GameObject* root : scene->GetRootGameObjects())
                root->VisitPreOrder(true, [&objects](const GameObject&) {
                    ++objects;
                    // Returning true lets the visit go on into the children.
                    return true;
                });
    // Counts the batches in the draw list as it stands at this moment, not an average over the
    // interval.
    const size_t draws = RenderSystem::Get().drawList().batches().size();
    text->text = fmt::format("FPS {:.1f}\nFrame {:.2f} ms\nObjects {}\nDraws {}", fps, ms, objects, draws);
    since_ = 0;
    frames_ = 0;
    frameTime_ = 0;
}

} // namespace engine::ui
