/*
 * Turns a level's settings into a playable scrolling game. Register makes the templates and the
 * two components known; for each component a Read function fills a settings struct from the
 * level's fields, and a Build function creates the flow object and the scenery it refers to.
 * ReadCommon and BuildCommon hold what both games share, and each builder then adds its own speed,
 * scenery and tracked player. The flow object stays inactive until its references are set, so it
 * does not run half built.
 */
#include "game/hub/minigames/scrolling/ScrollingScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/hub/minigames/scrolling/FlappyZuriPipe.h"
#include "game/hub/minigames/scrolling/MiniGameFlowFlappyZuri.h"
#include "game/hub/minigames/scrolling/MiniGameFlowWallKick.h"
#include "game/hub/minigames/scrolling/WallKickThreat.h"

namespace ScrollingScenes {

namespace {

// The defaults come from the struct itself, except the gap, which each game passes in: 1 for the
// pipes, 2 for the wall kick.
CommonSettings ReadCommon(const MiniGameFields& fields, float gap) {
    CommonSettings common;
    common.startPoint = fields.Vector("startPoint", common.startPoint);
    common.generateGap = fields.Positive("generateGap", gap);
    common.bgmKey = fields.Text("bgmKey", common.bgmKey);
    // Presence is tested first so that a strip left out stays unset, rather than being built at
    // the origin.
    if (fields.Has("deadlyFloor"))
        common.deadlyFloor = fields.Point("deadlyFloor", {});
    if (fields.Has("deadlyCeiling"))
        common.deadlyCeiling = fields.Point("deadlyCeiling", {});
    common.deadlyWidth = fields.Positive("deadlyWidth", common.deadlyWidth);
    return common;
}

constexpr float kStripThickness = 2;
constexpr float kPerchWidth = 2.5f;
constexpr engine::Color kFloorColor{0.55f, 0.45f, 0.35f, 1};

// A box under `parent` whose top (sign 1) or bottom (sign -1) edge centre is `edge`.
engine::GameObject* Strip(engine::Transform* parent, const char* name, engine::Vector2 edge, float sign,
                          engine::Vector2 size, int layer, engine::Color color) {
    engine::GameObject* strip = engine::GameObject::Create(name, parent);
    strip->SetLayer(layer);
    // The box is positioned by its centre, half a height from the given edge. For an edge at y 0
    // and a height of 2, sign 1 puts the centre at -1 with the body below, and sign -1 puts it at
    // 1 with the body above.
    strip->transform()->SetPosition({edge.x, edge.y - sign * size.y * 0.5f, 0});
    auto* box = strip->AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize(size);
    // Deadly strips only detect contact; strips on other layers stay solid so that characters can
    // stand on them.
    box->SetIsTrigger(layer == engine::phys2d::PhysicsLayers::Deadly);
    auto* look = strip->AddComponent<engine::SpriteRenderer>();
    look->size = size;
    look->color = color;
    return strip;
}

// The layer and its start point under the game's root, what both flows take from the frame, and the
// deadly strips.
void BuildCommon(MiniGameScrollingFlow& flow, const CommonSettings& common, const MiniGameScene::Frame& frame,
                 const std::string& prefab) {
    // The layer's origin is the start point, so that the obstacles' local heights are measured from it.
    engine::GameObject* layer = engine::GameObject::Create("Moving Layer", frame.root.Get()->transform());
    // The position is set before the start point and the scenery are created under the layer.
    layer->transform()->SetPosition(common.startPoint);
    flow.movingParent = layer->transform();
    engine::GameObject* start = engine::GameObject::Create("Start Point", layer->transform());
    flow.startGeneratePoint = start->transform();
    flow.obstaclePrefab = engine::Template::Load(prefab);
    flow.generateGap = common.generateGap;
    flow.bgmKey = common.bgmKey;
    constexpr engine::Color kDeadly{0.8f, 0.2f, 0.2f, 1};
    const engine::Vector2 size{common.deadlyWidth, kStripThickness};
    // The deadly strips hang from the root, not from the layer, so they stay in place while the
    // obstacles scroll.
    engine::Transform* root = frame.root.Get()->transform();
    if (common.deadlyFloor)
        Strip(root, "Deadly Floor", *common.deadlyFloor, 1, size, engine::phys2d::PhysicsLayers::Deadly,
              kDeadly);
    if (common.deadlyCeiling)
        Strip(root, "Deadly Ceiling", *common.deadlyCeiling, -1, size, engine::phys2d::PhysicsLayers::Deadly,
              kDeadly);
}

// A backdrop piece: the sky and a few hills, far behind the pipes.
engine::Transform* Background(engine::Transform* layer, const char* name, float x, float width,
                              engine::Color sky) {
    engine::GameObject* piece = engine::GameObject::Create(name, layer);
    piece->transform()->SetLocalPosition({x, 0, 5});
    auto* look = piece->AddComponent<engine::SpriteRenderer>();
    look->size = {width, 30};
    look->color = sky;
    look->sortingLayer = -100;
    // Each row holds the hill's x as a fraction of the piece's width, its own width, and a height
    // to which 4 is added.
    const float hills[][3] = {{-0.3f, 5, 3}, {0.05f, 8, 4.5f}, {0.35f, 6, 2.5f}};
    for (const auto& hill : hills) {
        engine::GameObject* mound = engine::GameObject::Create("Hill", piece->transform());
        // The hill's foot always meets the sky's lower edge at -15. A height value of 3 gives a
        // box 7 tall centred at -11.5, reaching from -15 to -8; at a piece width of 40 its x is
        // -12.
        mound->transform()->SetLocalPosition({hill[0] * width, -15 + hill[2] * 0.5f + 2, -0.01f});
        auto* shape = mound->AddComponent<engine::SpriteRenderer>();
        shape->size = {hill[1], hill[2] + 4};
        shape->color = {0.45f, 0.7f, 0.45f, 1};
        shape->sortingLayer = -100;
        // Drawn over the sky, which shares the sorting layer.
        shape->sortingOrder = 1;
    }
    return piece->transform();
}

MiniGameFlow* BuildFlappyZuri(LevelScene::Context&, const FlappyZuriSettings& settings,
                              const MiniGameScene::Frame& frame) {
    engine::GameObject* object =
        engine::GameObject::Create("Flappy Zuri Flow", frame.root.Get()->transform());
    object->SetActive(false);
    auto* flow = object->AddComponent<MiniGameFlowFlappyZuri>();
    BuildCommon(*flow, settings.common, frame, settings.pipe);
    flow->movingSpeed = settings.movingSpeed;
    engine::Transform* layer = flow->movingParent.Get();
    // Parented to the layer so that it scrolls away, though its edge is given in world
    // coordinates.
    if (settings.perch)
        Strip(layer, "Perch", *settings.perch, 1, {kPerchWidth, 0.5f},
              engine::phys2d::PhysicsLayers::Platforms, {0.55f, 0.45f, 0.35f, 1});
    const float width = settings.backgroundWidth;
    // The centres lie one full width apart so that the pieces meet edge to edge. At width 40 they
    // stand at -10 and 30, covering -30 to 10 and 10 to 50, and the flow keeps that spacing each
    // time it moves one ahead.
    flow->bg1 = Background(layer, "Background 1", -width * 0.25f, width, {0.55f, 0.78f, 0.95f, 1});
    flow->bg2 = Background(layer, "Background 2", width * 0.75f, width, {0.6f, 0.82f, 0.97f, 1});
    // The cat's position drives both scoring and the backdrop. Without it the layer still scrolls,
    // but no pipe is scored or added.
    if (ZuriPlayerManager* players = frame.playerManager.Get())
        if (PlayerZuri* cat = players->playerZuri())
            flow->playerTF = cat->transform();
    object->SetActive(true);
    return flow;
}

MiniGameFlow* BuildWallKick(LevelScene::Context&, const WallKickSettings& settings,
                            const MiniGameScene::Frame& frame) {
    engine::GameObject* object = engine::GameObject::Create("Wall Kick Flow", frame.root.Get()->transform());
    object->SetActive(false);
    auto* flow = object->AddComponent<MiniGameFlowWallKick>();
    BuildCommon(*flow, settings.common, frame, settings.threat);
    flow->threatMovingSpeed = settings.threatMovingSpeed;
    flow->threatMovingDirection = settings.threatMovingDirection;
    // Kept under the root so that it holds still under the cat while the rows move; the flow hides
    // it through this handle.
    if (settings.startingFloor)
        flow->initPlatform =
            Strip(frame.root.Get()->transform(), "Starting Floor", *settings.startingFloor, 1,
                  {settings.startingFloorWidth, 1}, engine::phys2d::PhysicsLayers::Platforms, kFloorColor);
    // The toast is the one that moves.
    if (ZuriPlayerManager* players = frame.playerManager.Get())
        if (PlayerToast* toast = players->playerToast())
            flow->playerTF = toast->transform();
    object->SetActive(true);
    return flow;
}

} // namespace

FlappyZuriSettings FlappyZuriSettings::Read(const MiniGameFields& fields) {
    FlappyZuriSettings settings;
    settings.frame = MiniGameScene::FrameSettings::Read(fields);
    settings.common = ReadCommon(fields, 1);
    settings.movingSpeed = fields.Positive("movingSpeed", settings.movingSpeed);
    settings.pipe = fields.Template("pipe", settings.pipe);
    settings.backgroundWidth = fields.Positive("backgroundWidth", settings.backgroundWidth);
    if (fields.Has("perch"))
        settings.perch = fields.Point("perch", {});
    return settings;
}

WallKickSettings WallKickSettings::Read(const MiniGameFields& fields) {
    WallKickSettings settings;
    settings.frame = MiniGameScene::FrameSettings::Read(fields);
    settings.common = ReadCommon(fields, 2);
    settings.threatMovingSpeed = fields.Positive("threatMovingSpeed", settings.threatMovingSpeed);
    // The length counts as well as the direction, since it is not normalised: {0, -2, 0} with
    // speed 5 moves the layer 10 units a second, and a gap of 2 then sets rows 4 apart.
    settings.threatMovingDirection = fields.Vector("threatMovingDirection", settings.threatMovingDirection);
    // With a zero direction the layer would not move and the rows would all be laid on one spot.
    if (settings.threatMovingDirection.sqrMagnitude() == 0)
        fields.Fail("threatMovingDirection", "expected a direction, not zero");
    settings.threat = fields.Template("threat", settings.threat);
    if (fields.Has("startingFloor"))
        settings.startingFloor = fields.Point("startingFloor", {});
    settings.startingFloorWidth = fields.Positive("startingFloorWidth", settings.startingFloorWidth);
    return settings;
}

void Register() {
    // The templates are registered along with the components because the "pipe" and "threat"
    // fields, and their defaults, name them.
    FlappyZuriPipe::RegisterTemplate();
    WallKickThreat::RegisterTemplate();
    MiniGameScene::Register<FlappyZuriSettings>(MiniGameFlowFlappyZuri::FullName, true,
                                                &FlappyZuriSettings::Read, &BuildFlappyZuri);
    MiniGameScene::Register<WallKickSettings>(MiniGameFlowWallKick::FullName, true, &WallKickSettings::Read,
                                              &BuildWallKick);
}

} // namespace ScrollingScenes
