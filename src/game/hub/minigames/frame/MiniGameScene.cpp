/*
 * Builds the parts every mini-game scene shares and ties a game's flow to them.
 * `FrameSettings::Read` turns the entry's fields into settings, `BuildFrame` creates the score
 * label, title, panel and handlers from them and returns references in a `Frame`, and `Attach`
 * hands those the flow needs to it once the game's builder has made it. A process-wide list also
 * remembers which flow types were registered.
 */
#include "game/hub/minigames/frame/MiniGameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/hub/minigames/frame/MiniGameCheckStart.h"
#include "game/hub/minigames/frame/MiniGameFlow.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/frame/MiniGameScorePanel.h"
#include "game/hub/minigames/frame/MiniGameTitleLabel.h"
#include "game/hub/minigames/frame/MiniGameTouchHandler.h"
#include "game/story/StoryComponents.h"
#include "game/ui/settings/MenuBuilder.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/touch/TouchControllerHandler.h"

#include "Vesk.LD.Runtime/model/LdDataHelper.h"

#include <fmt/format.h>

#include <algorithm>

using namespace MenuBuilder;

namespace MiniGameScene {

namespace {

// The scene's own touch layer, built by the touch controls' part.
TouchControllerHandler* FindTouchLayer(const LevelScene::Context& context) {
    // Searches inactive objects too, since the layer may be switched off while the scene is being
    // built; the first root that holds one wins.
    if (!context.scene)
        return nullptr;
    for (engine::GameObject* root : context.scene->GetRootGameObjects())
        if (auto* handler = root->GetComponentInChildren<TouchControllerHandler>(true))
            return handler;
    return nullptr;
}

engine::GameObject* CanvasOf(const LevelScene::Context& context, engine::GameObject* fallback) {
    if (engine::GameObject* canvas = context.canvas.Get())
        return canvas;
    return fallback;
}

// Needs `frame.scoreManager` already set, because the panel takes its reference from there.
void BuildPanel(engine::GameObject* canvas, Frame& frame) {
    GameObject* hide = Anchor(canvas, "Score Panel Hide", {0, -760});
    GameObject* show = Anchor(canvas, "Score Panel Show", {0, 0});
    GameObject* window = Node(canvas, "Score Panel");
    // The window starts exactly on the hide anchor, 760 units below the show anchor at the centre.
    // The two positions have to change together.
    RectTransform* rect = Place(window, {0.5f, 0.5f}, {0, -760}, {560, 340});
    window->AddComponent<Image>()->color = kPanel;
    auto* panel = window->AddComponent<MiniGameScorePanel>();
    panel->panelTF = rect;
    panel->hideAnchor = hide->GetComponent<RectTransform>();
    panel->showAnchor = show->GetComponent<RectTransform>();
    panel->scoreLabel = Label(window, "Scores", {0, 60}, {520, 150}, TextAnchor::MiddleCenter, 34);
    SEButton* restart = Entry(window, "Restart", MiniGameScorePanel::I2_RESTART, {-130, -110}, {220, 56});
    SEButton* exit = Entry(window, "Exit", MiniGameScorePanel::I2_EXIT, {130, -110}, {220, 56});
    OnClick(restart, panel, &MiniGameScorePanel::Restart);
    OnClick(exit, panel, &MiniGameScorePanel::ExitMiniGame);
    panel->restartLabel = restart->GetComponentInChildren<Text>(true);
    panel->exitLabel = exit->GetComponentInChildren<Text>(true);
    panel->firstSelectGo = restart->gameObject();
    panel->scoreManager = frame.scoreManager;
    // Switched off last, once everything is wired; the flow activates the window when the delay
    // after the round's end has passed.
    window->SetActive(false);
    frame.scorePanel = panel;
}

} // namespace

FrameSettings FrameSettings::Read(const MiniGameFields& fields) {
    FrameSettings settings;
    // Checked on its own because `Text` would accept a missing field and return its fallback, and
    // the key has no sensible default: the best score is stored under it.
    if (!fields.Has("miniGameKey"))
        fields.Fail("miniGameKey", "missing");
    settings.miniGameKey = fields.Text("miniGameKey", "");
    std::string why;
    if (!LdDataHelper::IsSafeName(settings.miniGameKey, &why))
        fields.Fail("miniGameKey", why);
    // The key is read and checked first because the default term is built from it: the key "jump"
    // gives "instructions/mini games title jump".
    settings.title = fields.Text("title", fmt::format(fmt::runtime(kTitleTermFormat), settings.miniGameKey));
    // The struct's own initial values serve as fallbacks, so each default is written in one place
    // only.
    settings.scoreBlinkScale = fields.Positive("scoreBlinkScale", settings.scoreBlinkScale);
    settings.tickSFX = fields.Text("tickSFX", settings.tickSFX);
    return settings;
}

Frame BuildFrame(LevelScene::Context& context, const FrameSettings& settings, bool withCheckStart) {
    Frame frame;
    engine::GameObject* root = StoryComponents::CreateRoot(context, "Mini Game");
    frame.root = root;
    frame.playerManager = context.players;
    // Without a canvas in the context the labels and the panel hang under the frame's root object
    // instead.
    engine::GameObject* canvas = CanvasOf(context, root);

    GameObject* frameObject = GameObject::Create("Mini Game Frame", root->transform());
    auto* scores = frameObject->AddComponent<MiniGameScoreManager>();
    scores->miniGameKey = settings.miniGameKey;
    scores->scoreBlinkScale = settings.scoreBlinkScale;
    scores->tickSFX = settings.tickSFX;
    Text* scoreLabel = Label(canvas, "Mini Game Score", {0, 0}, {320, 90}, TextAnchor::MiddleCenter, 64);
    // Places the label a second time to change its anchor: it now hangs from the middle of the top
    // edge, 140 units down, and follows that edge when the canvas height changes.
    Place(scoreLabel->gameObject(), {0.5f, 1}, {0, -140}, {320, 90});
    scoreLabel->text = std::to_string(0);
    scores->scoreLabel = scoreLabel;
    frame.scoreManager = scores;

    GameObject* title = Node(canvas, "Mini Game Title");
    Place(title, {0.5f, 0.5f}, {0, -20}, {1000, 120});
    title->AddComponent<engine::ui::CanvasGroup>();
    Text* titleText = Label(title, "Text", {0, 0}, {1000, 120}, TextAnchor::MiddleCenter, 72);
    // An empty title leaves the text without a localisation term.
    if (!settings.title.empty())
        Term(titleText, settings.title.c_str());
    frame.titleLabel = title->AddComponent<MiniGameTitleLabel>();

    // Comes after the score manager is stored in `frame`, which the panel reads.
    BuildPanel(canvas, frame);

    // When this is false `frame.checkStart` stays empty, and the game has to call `StartRound` by
    // its own rule.
    if (withCheckStart)
        frame.checkStart = frameObject->AddComponent<MiniGameCheckStart>();
    auto* touch = frameObject->AddComponent<MiniGameTouchHandler>();
    // The touch layer has to be in the scene by now; without one the handler is still added, with
    // `touchControllerGO` left as it was.
    if (TouchControllerHandler* layer = FindTouchLayer(context))
        touch->touchControllerGO = layer->touchControllerGO;
    frame.touchHandler = touch;
    return frame;
}

void Attach(MiniGameFlow& flow, const Frame& frame, LevelScene::Context& context) {
    flow.playerManager = frame.playerManager;
    flow.scorePanel = frame.scorePanel;
    flow.scoreManager = frame.scoreManager;
    // Both level flows are optional: where one is absent, its setting is skipped and the rest of
    // the tie still holds.
    if (ZuriLdGameFlowControl* level = context.gameFlow.Get())
        level->respawnAfterKill = false;
    if (LevelContainerFlow* container = context.containerFlow.Get())
        container->entersPlayers = false;
}

namespace {
std::vector<std::string>& TypeList() {
    // Created on the first call, so a registration that runs during static initialisation finds
    // the list ready whatever the order of the source files.
    static std::vector<std::string> types;
    return types;
}
} // namespace

const std::vector<std::string>& Types() {
    return TypeList();
}

void RememberType(const std::string& type) {
    // A linear search rather than a set, since callers rely on registration order; a type
    // registered twice keeps its first place.
    if (std::find(TypeList().begin(), TypeList().end(), type) == TypeList().end())
        TypeList().push_back(type);
}

void RegisterFrame() {}

} // namespace MiniGameScene
