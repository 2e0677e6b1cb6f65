#include "game/services/ZuriScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Volume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/services/VeskSaveFixer.h"
#include "game/services/ZuriAchievement.h"
#include "game/services/ZuriAudioListener.h"
#include "game/services/ZuriFadeImage.h"
#include "game/services/ZuriGameLauncher.h"
#include "game/services/ZuriLoadingManager.h"
#include "game/services/ZuriServiceStarter.h"
#include "game/services/ZuriSoundManager.h"
#include "game/services/ZuriVolumeManager.h"

#include <memory>
#include <string>

namespace ZuriScenes {

namespace {

using engine::GameObject;
namespace ui = engine::ui;

engine::Camera* MakeCamera(engine::Color background, engine::CameraClearFlags clear, float depth) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = clear;
    camera->backgroundColor = background;
    camera->depth = depth;
    return camera;
}

GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
    return object;
}

ui::RectTransform* UiChild(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent->transform());
    return object->AddComponent<ui::RectTransform>();
}

// Fills the parent's rect.
ui::RectTransform* Stretch(ui::RectTransform* rect) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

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

void AudioListener() {
    GameObject::Create("Audio Listener")->AddComponent<ZuriAudioListener>();
}

// A slice of buttered toast and three waiting dots on a dark card.
GameObject* LoadingPicture(GameObject* canvas) {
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

    ui::RectTransform* butterRect = UiChild(toastRect->gameObject(), "Butter");
    butterRect->sizeDelta = {60, 40};
    auto* butter = butterRect->gameObject()->AddComponent<ui::RoundedImage>();
    butter->cornerRadius = 8;
    butter->color = engine::Color(1.0f, 0.93f, 0.55f, 1);

    for (int i = 0; i < 3; ++i) {
        ui::RectTransform* dotRect = UiChild(picture, "Dot");
        dotRect->anchoredPosition = {float(i - 1) * 30.0f, -80};
        dotRect->sizeDelta = {14, 14};
        auto* dot = dotRect->gameObject()->AddComponent<ui::RoundedImage>();
        dot->cornerRadius = 7;
        dot->color = engine::Color(0.95f, 0.95f, 0.95f, 1);
    }
    Label(picture, "Loading", {0.5f, 0.5f}, 28)->rectTransform()->anchoredPosition = {0, -120};
    return picture;
}

void TitlePlaceholder(const std::string& sceneName, engine::Vector2 labelAnchor, int sortingOrder) {
    AudioListener();
    GameObject* canvas = MakeCanvas("Canvas", sortingOrder);
    Label(canvas, sceneName, labelAnchor, 40);
}

} // namespace

void BuildGameLauncher(engine::Scene&) {
    GameObject* launcherObject = GameObject::Create("Game Launcher");
    auto* launcher = launcherObject->AddComponent<ZuriGameLauncher>();
    launcher->startDelay = 1.6f;
    GameObject::Create("Save Fixer")->AddComponent<VeskSaveFixer>();

    // Woken by the launcher, after the fixer has run, so that these open their files only then.
    GameObject* services = GameObject::Create("Services");
    services->SetActive(false);
    services->AddComponent<ZuriServiceStarter>();
    services->AddComponent<ZuriSoundManager>();
    services->AddComponent<ZuriAchievement>();
    launcher->enableGoOnStart = {services};
}

void BuildLoadingScreen(engine::Scene&) {
    GameObject* canvas = MakeCanvas("Fade Canvas", 32767);
    auto material = std::make_shared<engine::Material>("Zuri/Fade", "Fade");
    material->SetFloat(ZuriLoadingManager::FADE_CONTROL, 1.0f);
    auto* fade = Stretch(UiChild(canvas, "Fade"))->gameObject()->AddComponent<ZuriFadeImage>();
    fade->material = material;
    fade->color = engine::Color::black();
    fade->raycastTarget = false;
    // After the fade, so that it shows over the covered screen.
    GameObject* picture = LoadingPicture(canvas);
    picture->SetActive(false);

    auto* manager = GameObject::Create("Loading Manager")->AddComponent<ZuriLoadingManager>();
    manager->fadeTime = 0.5f;
    manager->fadeMaterial = material;
    manager->loadingGO = picture;
}

void BuildLevelOpenScene(engine::Scene&) {
    MakeCamera(engine::Color(0.12f, 0.16f, 0.24f, 1), engine::CameraClearFlags::SolidColor, 0);

    GameObject* volumeObject = GameObject::Create("Post Processing");
    auto* volume = volumeObject->AddComponent<engine::Volume>();
    volume->isGlobal = true;
    auto& tv = volume->profile->Add(ZuriVolumeManager::TV_SCREEN);
    tv.colors["color"] = engine::Color(0, 0, 0, 1);
    tv.floats["intensity"] = 0.18f;
    auto& bleed = volume->profile->Add(ZuriVolumeManager::COLOR_BLEED);
    bleed.colors["color"] = engine::Color(1.0f, 0.3f, 0.2f, 1);
    bleed.floats["intensity"] = 0.06f;
    auto& noise = volume->profile->Add(ZuriVolumeManager::NOISE);
    noise.colors["color"] = engine::Color(0.6f, 0.6f, 0.6f, 1);
    noise.floats["intensity"] = 0.05f;

    auto* volumes = GameObject::Create("Volume Manager")->AddComponent<ZuriVolumeManager>();
    volumes->generalVolume = volume;
    volumes->hideInLowEndDevice = false;

    TitlePlaceholder(GameLauncher::LEVEL_OPEN_SCENE, {0.5f, 0.8f}, 0);
}

} // namespace ZuriScenes
