/*
 * Builds world five's story objects from their JSON entries. Register ties a component name to a
 * builder, and the builder reads its fields with defaults, creates a root object and fills in the
 * component. What the components need from the level, such as the canvas, the input manager, the
 * player and the pixel camera, comes from the context.
 */
#include "game/story/w05/W05Story.h"

#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerZuri.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/story/StoryComponents.h"
#include "game/story/w05/PfGameEnding.h"
#include "game/story/w05/PfLiveMonitor.h"
#include "game/story/w05/PfSceneBlink.h"
#include "game/ui/settings/MenuBuilder.h"

namespace {

constexpr const char* kCredits = "ZURI\n\n"
                                 "A cat, a slice of buttered toast\nand the long way home\n\n"
                                 "Design, code and levels\nthe Zuri team\n\n"
                                 "Thank you for playing!";

void BuildEnding(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    // The defaults given here repeat the member defaults of PfGameEnding. Since the values read
    // here are assigned over those members, a changed default has to be changed in both places.
    const float moveTime = fields.Seconds("creditMoveTime", 10.0f);
    const float camTime = fields.Seconds("endingCamTime", 10.0f);
    const float showDelay = fields.Seconds("creditShowDelay", 2.0f);
    const float endDelay = fields.Seconds("creditEndDelay", 2.0f);
    const engine::Vector3 camOffset = fields.Vector("endingCamOffset", {20, 0, 0});
    const engine::Vector3 creditOffset = fields.Vector("creditMoveOffset", {0, 900, 0});
    auto* ending = StoryComponents::CreateRoot(context, "Game Ending")->AddComponent<PfGameEnding>();
    ending->creditMoveTime = moveTime;
    ending->endingCamTime = camTime;
    ending->creditShowDelay = showDelay;
    ending->creditEndDelay = endDelay;
    ending->endingCamOffset = camOffset;
    ending->creditMoveOffset = creditOffset;
    ending->inputManager = context.input.Get();
    // Without a game flow the player reference stays unset, and the ending then runs without
    // walking the cat.
    if (ZuriLdGameFlowControl* game = context.gameFlow.Get())
        ending->playerZuri = game->playerZuri.Get();
    // The credits: hidden until the ending fades them in, below the screen's middle until "credit"
    // scrolls them up.
    engine::GameObject* canvas = context.canvas.Get();
    // The ending component exists already at this point, so a level without a canvas still gets
    // the walk, the camera move and the return to the hub, only no credits.
    if (!canvas)
        return;
    engine::GameObject* group = MenuBuilder::Node(canvas, "Credits");
    MenuBuilder::Stretch(group);
    auto* fade = group->AddComponent<engine::ui::CanvasGroup>();
    fade->alpha = 0.0f;
    ending->creditsCanvasGroup = fade;
    // The label starts 150 below the middle; the default scroll of 900 carries it from y = -150 to
    // y = 750.
    engine::ui::Text* text = MenuBuilder::Label(group, "Credit Roll", {0, -150}, {900, 600},
                                                engine::TextAnchor::MiddleCenter, 40.0f);
    text->text = kCredits;
    engine::GameObject* roll = text->gameObject();
    ending->creditTF = roll->transform();
}

void BuildBlink(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    const float duration = fields.Seconds("blinkDuration", 0.5f);
    const engine::Vector3 at = fields.Vector("position", {0, 0, 0});
    const engine::Vector3 size = fields.Vector("size", {4, 4, 0});
    // A lamp whose material glows once when the level starts.
    engine::GameObject* lamp = StoryComponents::CreateRoot(context, "Blink Lamp");
    lamp->transform()->SetPosition(at);
    // Only x and y of the size count; the depth scale stays 1 whatever the entry says.
    lamp->transform()->SetLocalScale({size.x, size.y, 1});
    auto* shape = lamp->AddComponent<engine::MeshRenderer>();
    shape->material()->SetColor(engine::Color(1.0f, 0.85f, 0.35f, 1));
    auto* blink = lamp->AddComponent<PfSceneBlink>();
    // The blink gets the very material the renderer draws with, so the float it animates shows on
    // the lamp. PfSceneBlink::Start reads these fields once, so they have to be set before it
    // runs.
    blink->blinkMaterial = shape->material();
    // This replaces the component's default property name, "_Blink".
    blink->blinkShaderProperty = "_Glow";
    blink->blinkDuration = duration;
}

void BuildMonitor(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    const engine::Vector3 at = fields.Vector("position", {0, 0, 0});
    const engine::Vector3 size = fields.Vector("size", {6, 4, 0});
    engine::GameObject* screen = StoryComponents::CreateRoot(context, "Live Monitor");
    screen->transform()->SetPosition(at);
    screen->transform()->SetLocalScale({size.x, size.y, 1});
    auto* monitor = screen->AddComponent<PfLiveMonitor>();
    auto* glass = screen->AddComponent<engine::MeshRenderer>();
    glass->material()->SetColor(engine::Color(0.75f, 0.85f, 0.95f, 1));
    // The monitor is added before the renderer it draws on, so the reference is filled in
    // afterwards; its first refresh comes a frame after Start.
    monitor->meshRenderer = glass;
    monitor->referenceTF = screen->transform();
    monitor->pixelCamera = context.pixelCamera.Get();
}

} // namespace

// These names are the link to "scene.json": an entry under another name does not reach these
// builders.
void W05Story::Register() {
    StoryComponents::Declare("PfGameEnding", {}, BuildEnding);
    StoryComponents::Declare("PfSceneBlink", {}, BuildBlink);
    StoryComponents::Declare("PfLiveMonitor", {}, BuildMonitor);
}
