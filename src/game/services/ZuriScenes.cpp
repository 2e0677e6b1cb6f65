/*
 * Puts together the start-up scenes in code, object by object. Small helpers make canvases, child
 * rects and labels, and the picture builders combine them into cards. The launcher and the loading
 * screen use the same loading picture, so going from one to the other does not change the look.
 * What covers what is decided by the canvases' sorting orders and, inside a canvas, by the order
 * in which children are created. The save services are built asleep and handed to the launcher,
 * which decides when they wake.
 */
#include "game/services/ZuriScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/services/VeskSaveFixer.h"
#include "game/services/ZuriAchievement.h"
#include "game/services/ZuriFadeImage.h"
#include "game/services/ZuriGameLauncher.h"
#include "game/services/ZuriLoadingManager.h"
#include "game/services/ZuriServiceStarter.h"
#include "game/services/ZuriSoundManager.h"

#include <memory>
#include <string>

namespace ZuriScenes {

namespace {

using engine::GameObject;
namespace ui = engine::ui;

GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
    return object;
}

// Returns the rect instead of the object because callers go on to place it; they reach the object
// again through gameObject().
ui::RectTransform* UiChild(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent->transform());
    return object->AddComponent<ui::RectTransform>();
}

// Fills the parent's rect.
ui::RectTransform* Stretch(ui::RectTransform* rect) {
    // Anchors on opposite corners tie the rect to the parent's size, and a zero sizeDelta adds no
    // margin to it, so it follows the parent when that is resized.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

// Both anchors sit on one point, so sizeDelta is the box's own size, not a margin. The height
// follows the font: size 28 gives a box 44.8 high. The text takes no raycasts, so it does not get
// in the way of input.
ui::Text* Label(GameObject* canvas, const std::string& text, engine::Vector2 anchor, float fontSize) {
    ui::RectTransform* rect = UiChild(canvas, "Label");
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = {900, fontSize * 1.6f};
    auto* label = rect->gameObject()->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// A slice of buttered toast and three waiting dots on a dark card.
GameObject* LoadingPicture(GameObject* canvas) {
    // One stretched root holds the whole picture, so a caller can show or hide it through the
    // returned object. The backdrop is created first so that the other parts draw over it.
    ui::RectTransform* root = Stretch(UiChild(canvas, "Loading"));
    GameObject* picture = root->gameObject();
    auto* card = Stretch(UiChild(picture, "Backdrop"))->gameObject()->AddComponent<ui::Image>();
    card->color = engine::Color(0.08f, 0.07f, 0.1f, 1);

    ui::RectTransform* toastRect = UiChild(picture, "Toast");
    toastRect->anchoredPosition = {0, 40};
    toastRect->sizeDelta = {140, 150};
    auto* toast = toastRect->gameObject()->AddComponent<ui::RoundedImage>();
    toast->cornerRadius = 36;
    toast->color = engine::Color(0.86f, 0.62f, 0.32f, 1);

    // A child of the toast, not of the picture, so it moves along with the slice.
    ui::RectTransform* butterRect = UiChild(toastRect->gameObject(), "Butter");
    butterRect->sizeDelta = {60, 40};
    auto* butter = butterRect->gameObject()->AddComponent<ui::RoundedImage>();
    butter->cornerRadius = 8;
    butter->color = engine::Color(1.0f, 0.93f, 0.55f, 1);

    for (int i = 0; i < 3; ++i) {
        ui::RectTransform* dotRect = UiChild(picture, "Dot");
        // The index is centred on the middle dot: 0, 1 and 2 give x offsets of -30, 0 and 30. With
        // dots 14 wide, that leaves gaps of 16.
        dotRect->anchoredPosition = {float(i - 1) * 30.0f, -80};
        dotRect->sizeDelta = {14, 14};
        auto* dot = dotRect->gameObject()->AddComponent<ui::RoundedImage>();
        dot->cornerRadius = 7;
        dot->color = engine::Color(0.95f, 0.95f, 0.95f, 1);
    }
    // The label is anchored at the centre and then moved to 120 below it, which puts it under the
    // dots at 80 below.
    Label(picture, "Loading", {0.5f, 0.5f}, 28)->rectTransform()->anchoredPosition = {0, -120};
    return picture;
}

// The publisher's card: its name over the game's, on the dark card the loading picture uses.
void PublisherPicture(GameObject* canvas) {
    ui::RectTransform* root = Stretch(UiChild(canvas, "Publisher"));
    GameObject* picture = root->gameObject();
    auto* card = Stretch(UiChild(picture, "Backdrop"))->gameObject()->AddComponent<ui::Image>();
    card->color = engine::Color(0.08f, 0.07f, 0.1f, 1);
    ui::RectTransform* markRect = UiChild(picture, "Mark");
    markRect->anchoredPosition = {0, 60};
    markRect->sizeDelta = {120, 120};
    auto* mark = markRect->gameObject()->AddComponent<ui::RoundedImage>();
    // Half of the 120 side, which rounds the square into a full circle.
    mark->cornerRadius = 60;
    mark->color = engine::Color(0.95f, 0.6f, 0.25f, 1);
    Label(picture, kPublisherName, {0.5f, 0.5f}, 44)->rectTransform()->anchoredPosition = {0, -50};
    Label(picture, kPublisherLine, {0.5f, 0.5f}, 24)->rectTransform()->anchoredPosition = {0, -100};
}

} // namespace

void BuildPublisherSplash() {
    // Below the forced-update view, which must cover it.
    PublisherPicture(MakeCanvas("Publisher Canvas", 50));
}

GameObject* MakeServices() {
    GameObject* services = GameObject::Create("Services");
    // Must come before the components are added. On an active object the service starter's
    // OnEnable would run during building and open the settings and progress before the save fixer
    // has migrated their files.
    services->SetActive(false);
    services->AddComponent<ZuriServiceStarter>();
    services->AddComponent<ZuriSoundManager>();
    services->AddComponent<ZuriAchievement>();
    return services;
}

void BuildGameLauncher(engine::Scene&) {
    GameObject* launcherObject = GameObject::Create("Game Launcher");
    auto* launcher = launcherObject->AddComponent<ZuriGameLauncher>();
    launcher->startDelay = 1.6f;
    GameObject::Create("Save Fixer")->AddComponent<VeskSaveFixer>();

    // Woken by the launcher, after the fixer has run, so that these open their files only then.
    launcher->enableGoOnStart = {MakeServices()};
    // The launcher's wait is part of the loading: its picture shows from the scene's first frame,
    // until the loading screen's own takes over.
    LoadingPicture(MakeCanvas("Launcher Canvas", 0));
}

void BuildLoadingScreen(engine::Scene&) {
    // The order is far above the 0 of the launcher's canvas and the 50 of the publisher's, so the
    // fade covers both.
    GameObject* canvas = MakeCanvas("Fade Canvas", 32767);
    auto material = std::make_shared<engine::Material>("Zuri/Fade", "Fade");
    // At 1 the fade covers nothing, so building this scene does not black out the screen. A value
    // such as 0.5 would cover all of it.
    material->SetFloat(ZuriLoadingManager::FADE_CONTROL, 1.0f);
    // The image and the manager share this one material: a fade value the manager writes to it
    // changes what the image draws, with no other link between them.
    auto* fade = Stretch(UiChild(canvas, "Fade"))->gameObject()->AddComponent<ZuriFadeImage>();
    fade->material = material;
    fade->color = engine::Color::black();
    // The image stretches over the whole canvas even while it shows nothing, so as a raycast
    // target it could take input meant for the scene below.
    fade->raycastTarget = false;
    // After the fade, so that it shows over the covered screen.
    GameObject* picture = LoadingPicture(canvas);
    // Starts hidden, since the fade is open at this point; the manager receives the picture below
    // as its loadingGO.
    picture->SetActive(false);

    auto* manager = GameObject::Create("Loading Manager")->AddComponent<ZuriLoadingManager>();
    manager->fadeTime = 0.5f;
    manager->fadeMaterial = material;
    manager->loadingGO = picture;
}

} // namespace ZuriScenes
