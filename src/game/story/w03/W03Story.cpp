/*
 * Turns the JSON of world three's two story components into live objects. Register hands
 * StoryComponents a builder for each type name, and for the begin flow also the reference keys
 * that its builder looks up. Each builder reads its fields, creates the flow on its own root
 * object, makes the props and stores them in the flow's Refs, then links what the level itself
 * supplies. The flows do the rest at run time and skip steps whose Refs are empty, as the reborn
 * flow shows.
 */
#include "game/story/w03/W03Story.h"

#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/stove/BossStoveEye.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"
#include "game/gadgets/PositionGate.h"
#include "game/gadgets/gates/FollowPath.h"
#include "game/gadgets/players/ToastBodyUnit.h"
#include "game/gadgets/toasters/ToastFloatingSoul.h"
#include "game/story/StoryComponents.h"
#include "game/story/w03/PfW03BeginGameFlow.h"
#include "game/story/w03/PfW03RebornGameFlow.h"
#include "tween/TweenExt.h"

#include <string>
#include <vector>

namespace {

// Under `parent`, or a root object of the level scene without one.
engine::GameObject* Prop(const LevelScene::Context& context, const char* name, engine::Transform* parent,
                         engine::Vector3 at, engine::Vector2 size, engine::Color color) {
    engine::GameObject* object =
        parent ? engine::GameObject::Create(name, parent) : StoryComponents::CreateRoot(context, name);
    // The position is local under a parent and in world space for a root, so the same numbers mean
    // different places in the two cases.
    if (parent)
        object->transform()->SetLocalPosition(at);
    else
        object->transform()->SetPosition(at);
    // Anchors and the check box pass an empty size and stay bare transforms without a sprite.
    if (size.x > 0) {
        auto* shape = object->AddComponent<engine::SpriteRenderer>();
        shape->size = size;
        shape->color = color;
    }
    return object;
}

// With kPathCount at 7 this adds "spline 0" to "spline 6", ten keys in all. They must stay spelled
// as in the FirstTarget calls of BuildBegin.
std::vector<std::string> BeginReferences() {
    std::vector<std::string> keys{"first gate", "second gate", "toast soul"};
    for (int i = 0; i < PfW03BeginGameFlow::kPathCount; ++i)
        keys.push_back("spline " + std::to_string(i));
    return keys;
}

// The fields are all read before the first object is created. The vector after each key is the
// fallback for a scene that doesn't set it.
void BuildBegin(LevelScene::Context& context, const engine::save::Json& json) {
    const char* type = "PfW03BeginGameFlow";
    const StoryComponents::Fields fields(json, context);
    const engine::Vector3 platformAt = fields.Vector("kidnapPlatform", {0, 0, 0});
    const engine::Vector3 bossAt = fields.Vector("boss", {0, 0, 0});
    const engine::Vector3 rotate1 = fields.Vector("bossLowerRotate1", {0, 0, 8});
    const engine::Vector3 rotate2 = fields.Vector("bossLowerRotate2", {0, 0, -8});
    const engine::Vector3 breath = fields.Vector("bossLowerBreathPosOffset", {0, 0.3f, 0});
    auto* flow = StoryComponents::CreateRoot(context, "W03 Begin Flow")->AddComponent<PfW03BeginGameFlow>();
    flow->bossLowerRotate1 = rotate1;
    flow->bossLowerRotate2 = rotate2;
    flow->bossLowerBreathPosOffset = breath;
    // The flow's props: the platform that holds the toast and the boss that follows it.
    engine::GameObject* platform =
        Prop(context, "Kidnap Platform", nullptr, platformAt, {3, 0.5f}, {0.55f, 0.5f, 0.6f, 1});
    flow->kidnapPlatfromTF = platform->transform();
    // As a child of the platform the anchor travels with it: an unrotated platform at {10, 2, 0}
    // puts it at {10, 2.75, 0}.
    flow->kidnapAnchor =
        Prop(context, "Kidnap Anchor", platform->transform(), {0, 0.75f, 0}, {}, {})->transform();
    flow->kidnapVibrator = platform->AddComponent<Vibrator>();
    engine::GameObject* boss = Prop(context, "Stove Boss", nullptr, bossAt, {6, 5}, {0.35f, 0.3f, 0.32f, 1});
    flow->bossTF = boss->transform();
    // The lower part is a child too, so it follows the boss and can still be turned and shifted on
    // its own. With centred sprites the 5 high body ends 2.5 below the boss's origin, and this
    // part, 2 high at -3.5, spans -2.5 to -4.5, so the two meet edge to edge.
    flow->bossLowerTF =
        Prop(context, "Stove Boss Lower", boss->transform(), {0, -3.5f, 0}, {6, 2}, {0.25f, 0.22f, 0.24f, 1})
            ->transform();
    engine::PlayTrace::TrackPosition("kidnapPlatform", platform);
    engine::PlayTrace::TrackPosition("boss", boss);

    // The casts leave a Ref empty when the target is of another type, instead of holding a wrongly
    // typed object.
    flow->firstGate = dynamic_cast<PositionGate*>(StoryComponents::FirstTarget("first gate", type));
    flow->secondGate = dynamic_cast<PositionGate*>(StoryComponents::FirstTarget("second gate", type));
    flow->toastFloatingSoul =
        dynamic_cast<ToastFloatingSoul*>(StoryComponents::FirstTarget("toast soul", type));
    // The soul belongs to the level, so it is hidden here to keep it out of sight until it is
    // activated.
    if (ToastFloatingSoul* soul = flow->toastFloatingSoul.Get())
        soul->gameObject()->SetActive(false);
    // The number in the key is the index in followerPathes, so the order of the paths comes from
    // the key names and not from the order of objects in the level.
    for (int i = 0; i < PfW03BeginGameFlow::kPathCount; ++i)
        flow->followerPathes[static_cast<size_t>(i)] =
            dynamic_cast<FollowPath*>(StoryComponents::FirstTarget("spline " + std::to_string(i), type));
}

// Makes the machine with its anchors and check box, then finds the input, the player's toast, the
// body toast and the soul through the context.
void BuildReborn(LevelScene::Context& context, const engine::save::Json& json) {
    const char* type = "PfW03RebornGameFlow";
    const StoryComponents::Fields fields(json, context);
    const engine::Vector3 machineAt = fields.Vector("machine", {0, 0, 0});
    const engine::Vector3 checkSize = fields.Vector("checkSize", {2, 2, 0});
    std::string dialog = fields.Text("endingDialogKey", "W03_M05");
    auto* flow = StoryComponents::CreateRoot(context, "W03 Reborn Flow")->AddComponent<PfW03RebornGameFlow>();
    flow->endingDialogKey = std::move(dialog);
    engine::GameObject* machine =
        Prop(context, "Reborn Machine", nullptr, machineAt, {4, 4}, {0.45f, 0.6f, 0.7f, 1});
    flow->machineRenderer = machine->AddComponent<engine::SkinnedMeshRenderer>();
    flow->machineVibrator = machine->AddComponent<Vibrator>();
    // Both anchors are children of the machine: with the machine at y = 1, the toast is held at y
    // = 1.5 and the soul is drawn to y = 3.5.
    flow->toastAnchor =
        Prop(context, "Toast Anchor", machine->transform(), {0, 0.5f, 0}, {}, {})->transform();
    flow->soulAnchor = Prop(context, "Soul Anchor", machine->transform(), {0, 2.5f, 0}, {}, {})->transform();
    engine::GameObject* check = Prop(context, "Check Toast", machine->transform(), {0, 0, 0}, {}, {});
    // CloneToastInMachine queries the Player layer, so a box on this layer doesn't turn up among
    // its own hits.
    check->SetLayer(engine::phys2d::PhysicsLayers::IgnoreRaycast);
    auto* box = check->AddComponent<engine::phys2d::BoxCollider2D>();
    // Only x and y of checkSize count. As a trigger the box lets the toast pass in instead of
    // blocking it.
    box->SetSize({checkSize.x, checkSize.y});
    box->SetIsTrigger(true);
    flow->checkToastCollider = box;
    // Without an input manager the Ref stays empty, and RunMachine then leaves input alone.
    if (ZuriInputManager* input = context.input.Get())
        flow->inputManager = input;
    if (ZuriLdGameFlowControl* game = context.gameFlow.Get())
        flow->playerToast = game->playerToast.Get();
    // The body toast is the toast of the level's toast-body unit; the soul its floating soul.
    if (LayerGridManager* layers = context.layers.Get()) {
        // The first unit that has a toast is taken; units of another class or without a toast are
        // passed over.
        for (Unit* unit : layers->GetUnits(UnitType::ToastBody))
            if (auto* body = dynamic_cast<ToastBodyUnit*>(unit); body && body->playerToast) {
                flow->cloneToast = body->playerToast;
                engine::PlayTrace::TrackPosition("toastBody", body->playerToast->gameObject());
                // The player registry starts only the level's own cat and toast: the body the
                // machine waits for is put into play here, once the scene has started.
                const engine::Ref<ToastBodyUnit> held = body;
                // The zero delay puts the call off until after this builder, and the Ref covers a
                // unit that is gone by then.
                TweenExt::After(flow, 0.0f, [held] {
                    if (ToastBodyUnit* live = held.Get())
                        live->EnterPlayState();
                });
                break;
            }
        // Again the first match wins, and a unit without a soul among its children is skipped.
        for (Unit* unit : layers->GetUnits(UnitType::ToastFloatingSoul))
            if (auto* soul = unit->GetComponentInChildren<ToastFloatingSoul>(true)) {
                flow->floatingSoul = soul;
                break;
            }
    }
    // The flow is kept even so, but CloneToastInMachine returns false while cloneToast is empty,
    // so the machine stays idle. The log names the scene to help find the cause.
    if (!flow->cloneToast)
        engine::Log::Error("Level scene \"{}\": component \"{}\": the level has no toast body",
                           context.source ? context.source->name : std::string(), type);
}

} // namespace

// The reborn flow declares no reference keys, since it finds its objects by unit type; a
// FirstTarget lookup added there would need its key listed here.
void W03Story::Register() {
    StoryComponents::Declare("PfW03BeginGameFlow", BeginReferences(), BuildBegin);
    StoryComponents::Declare("PfW03RebornGameFlow", {}, BuildReborn);
}
