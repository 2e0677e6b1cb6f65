/*
 * Builds the toast-stacking game from level data. Register makes the falling toast and the two
 * hazards known as templates and ties the scene component to Read and Build. Read turns the
 * entry's fields into settings, with a default for each, and refuses bad values. Build then
 * creates the flow, its roots, the catch box, the blip and the timer, and wires them into one
 * MiniGameFlowToastyStack, whose object stays inactive until all of that is in place.
 */
#include "game/hub/minigames/stacking/ToastyStackScene.h"

#include "DrumelRunTime/Blip.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Disc.h"
#include "engine/render/Rectangle.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossShapes.h"
#include "game/characters/presentation/SkinModels.h"
#include "game/hub/minigames/stacking/FallingToast.h"
#include "game/hub/minigames/stacking/MiniGameFlowToastyStack.h"
#include "game/ui/settings/MenuBuilder.h"

#include <fmt/format.h>

#include <optional>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

// Two above the characters' order, so the hazards, and the catch ring that shares this value, are
// drawn in front of the characters.
constexpr int kHazardOrder = SkinModels::kCharacterSortingOrder + 2;

// The tag equals the flow's default collectTag, and the box is a trigger, so a toast is noticed by
// overlap and pushes nothing. The component takes the template's own top object as its root.
void BuildFallingToast(GameObject& top) {
    top.tag = "Collect";
    auto* box = top.AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize({1.0f, 0.3f});
    box->SetIsTrigger(true);
    top.AddComponent<FallingToast>()->root = top.transform();
}

// A hazard falling at `x` along the hazards' line: a trigger on the deadly layer tagged as deadly.
GameObject* Hazard(GameObject& top, const char* name, float x, engine::Vector2 size) {
    // The hazard is a child of the template's top object, so `x` stays an offset along the line
    // wherever a copy is placed.
    GameObject* hazard = BossShapes::Child(name, top.transform(), {x, 0, 0});
    hazard->tag = "Deadly";
    hazard->SetLayer(engine::phys2d::PhysicsLayers::Deadly);
    auto* box = hazard->AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return hazard;
}

void BuildPan(GameObject& top) {
    GameObject* pan = Hazard(top, "Pan", -5, {2.2f, 0.5f});
    BossShapes::Box("Pan Body", pan->transform(), {0, 0, 0}, {2.2f, 0.5f}, Color(0.2f, 0.2f, 0.24f, 1))
        ->sortingOrder = kHazardOrder;
    BossShapes::Box("Pan Handle", pan->transform(), {1.6f, 0.1f, 0}, {1.2f, 0.18f},
                    Color(0.45f, 0.25f, 0.1f, 1))
        ->sortingOrder = kHazardOrder;
}

// Blade and grip together fill the trigger's height of 1.8: the blade runs from -0.9 to 0.4 and
// the grip from there to 0.9. Resizing either part means resizing the trigger too.
void BuildKnife(GameObject& top) {
    GameObject* knife = Hazard(top, "Knife", 5, {0.4f, 1.8f});
    BossShapes::Box("Blade", knife->transform(), {0, -0.25f, 0}, {0.4f, 1.3f}, Color(0.82f, 0.85f, 0.9f, 1))
        ->sortingOrder = kHazardOrder;
    BossShapes::Box("Grip", knife->transform(), {0, 0.65f, 0}, {0.3f, 0.5f}, Color(0.3f, 0.18f, 0.1f, 1))
        ->sortingOrder = kHazardOrder;
}

MiniGameFlow* Build(LevelScene::Context& context, const ToastyStackSettings& settings,
                    const MiniGameScene::Frame& frame) {
    Transform* root = frame.root->transform();
    GameObject* flowObject = GameObject::Create("Toasty Stack Flow", root);
    // Inactive while it is wired: the fields are filled before the object is switched on at the
    // end, so the flow does not start with empty references.
    flowObject->SetActive(false);
    auto* flow = flowObject->AddComponent<MiniGameFlowToastyStack>();
    flow->inputManager = context.input;
    flow->stackHeight = settings.stackHeight;
    flow->spawnPos = settings.spawnPos;
    // The range counts to each side of spawnPos, so the line drawn below is twice as wide: with
    // the defaults 22 units, from x 5 to 27.
    flow->spawnRange = settings.spawnRange;
    flow->groundPos = settings.groundPos;
    flow->spawnGap = settings.spawnGap;
    flow->fallTime = settings.fallTime;
    flow->deadlySpawnStartDelay = settings.deadlySpawnStartDelay;
    flow->deadlySpawnGapRange = settings.deadlySpawnGapRange;
    flow->deadlyMoveOffsetY = settings.deadlyMoveOffsetY;
    flow->deadlyMoveTime = settings.deadlyMoveTime;
    flow->removeToastCD = settings.removeToastCD;
    flow->toastDamageFallOffset = settings.toastDamageFallOffset;
    flow->totalTimer = settings.totalTimer;
    flow->bgmKey = settings.bgmKey;
    flow->fallingToast = engine::Template::Load(settings.fallingToast);
    for (const std::string& path : settings.deadlyPrefabs)
        flow->deadlyPrefabs.push_back(engine::Template::Load(path));

    GameObject* models = GameObject::Create("Stack Models", root);
    flow->modelSpawnRoot = models->transform();
    flow->fallingRoot = GameObject::Create("Falling Root", root)->transform();
    GameObject* deadly = GameObject::Create("Deadly Root", root);
    deadly->transform()->SetPosition({settings.deadlyPos.x, settings.deadlyPos.y, 0});
    flow->deadlyRoot = deadly->transform();

    // The cat's back: the catch box and the stack, put on the cat once it is in play.
    GameObject* back = GameObject::Create("Stack Back", root);
    back->transform()->SetLocalPosition({0, settings.backHeight, 0});
    auto* box = back->AddComponent<engine::phys2d::BoxCollider2D>();
    // One stack step high to begin with: 1.2 by 0.3 with the defaults.
    box->SetSize({settings.catchWidth, settings.stackHeight});
    box->SetIsTrigger(true);
    flow->boxCollider2D = box;
    flow->stackRoot = GameObject::Create("Stack Root", back->transform())->transform();
    flow->backRoot = back->transform();

    GameObject* blipObject = GameObject::Create("Catch Blip", root);
    auto* ring = blipObject->AddComponent<engine::Disc>();
    ring->type = engine::DiscType::Ring;
    ring->color = Color(1, 0.95f, 0.6f, 1);
    ring->sortingOrder = kHazardOrder;
    flow->blip = blipObject->AddComponent<Blip>();
    blipObject->SetActive(false);

    // The start line, drawn faintly across the top of the view.
    BossShapes::Box("Spawn Line", root, {settings.spawnPos.x, settings.spawnPos.y, 0},
                    {settings.spawnRange * 2, 0.08f}, Color(1, 0.3f, 0.3f, 0.35f));

    // Without a canvas the timer is left out and timerText stays empty.
    if (GameObject* canvas = context.canvas.Get()) {
        engine::ui::Text* timer = MenuBuilder::Label(canvas, "Stack Timer", {0, 0}, {200, 80},
                                                     engine::TextAnchor::MiddleCenter, 56);
        MenuBuilder::Place(timer->gameObject(), {1, 1}, {-130, -70}, {200, 80});
        flow->timerText = timer;
    }
    // The stack's height, each time it changes.
    const engine::Ref<MiniGameFlowToastyStack> stacking = flow;
    // The watch holds a Ref and not the raw pointer, so once the flow is destroyed Get gives null
    // and the watch reports nothing instead of reading a dead object.
    engine::PlayTrace::AddWatch("minigame", flowObject, [stacking]() -> std::optional<std::string> {
        const MiniGameFlowToastyStack* game = stacking.Get();
        if (!game)
            return std::nullopt;
        return fmt::format("\"ToastyStack\" stack {}", game->stackIndex);
    });
    flowObject->SetActive(true);
    return flow;
}

} // namespace

// The fallback passed for a field is the struct's own default, so a level needs to name just the
// values it changes.
ToastyStackSettings ToastyStackSettings::Read(const MiniGameFields& fields) {
    ToastyStackSettings settings;
    settings.frame = MiniGameScene::FrameSettings::Read(fields);
    settings.stackHeight = fields.Positive("stackHeight", settings.stackHeight);
    settings.spawnPos = fields.Point("spawnPos", settings.spawnPos);
    settings.spawnRange = fields.Positive("spawnRange", settings.spawnRange);
    settings.groundPos = fields.Point("groundPos", settings.groundPos);
    settings.spawnGap = fields.Positive("spawnGap", settings.spawnGap);
    settings.fallTime = fields.Positive("fallTime", settings.fallTime);
    settings.deadlyPos = fields.Point("deadlyPos", settings.deadlyPos);
    settings.deadlySpawnStartDelay = fields.Positive("deadlySpawnStartDelay", settings.deadlySpawnStartDelay);
    // Range refuses x above y, so testing the lower end x below is enough to keep both ends above
    // 0.
    settings.deadlySpawnGapRange = fields.Range("deadlySpawnGapRange", settings.deadlySpawnGapRange);
    // A gap of 0 would drop a hazard every frame.
    if (!(settings.deadlySpawnGapRange.x > 0))
        fields.Fail("deadlySpawnGapRange", "expected gaps above 0");
    settings.deadlyMoveOffsetY = fields.Number("deadlyMoveOffsetY", settings.deadlyMoveOffsetY);
    settings.deadlyMoveTime = fields.Positive("deadlyMoveTime", settings.deadlyMoveTime);
    settings.removeToastCD = fields.Positive("removeToastCD", settings.removeToastCD);
    settings.toastDamageFallOffset = fields.Point("toastDamageFallOffset", settings.toastDamageFallOffset);
    settings.totalTimer = fields.Count("totalTimer", settings.totalTimer, 1, 3600);
    settings.catchWidth = fields.Positive("catchWidth", settings.catchWidth);
    settings.backHeight = fields.Number("backHeight", settings.backHeight);
    settings.fallingToast = fields.Template("fallingToast", settings.fallingToast);
    settings.deadlyPrefabs = fields.Templates("deadlyPrefabs", settings.deadlyPrefabs);
    settings.bgmKey = fields.Text("bgmKey", settings.bgmKey);
    return settings;
}

namespace ToastyStackScene {

// The settings name these three templates by default, and Read refuses a template that is not
// registered, so this has to run before a level with this game is read.
void Register() {
    engine::Template::Register(ToastyStackSettings::kFallingToastTemplate, "Falling Toast",
                               BuildFallingToast);
    engine::Template::Register(ToastyStackSettings::kPanTemplate, "Hazard Pan", BuildPan);
    engine::Template::Register(ToastyStackSettings::kKnifeTemplate, "Hazard Knife", BuildKnife);
    MiniGameScene::Register<ToastyStackSettings>(MiniGameFlowToastyStack::FullName, false,
                                                 &ToastyStackSettings::Read, Build);
}

} // namespace ToastyStackScene
