/*
 * Turns the boss entries of a level's JSON into live objects, and checks the same entries without
 * building anything. Register connects each entry type to its builder and adds CheckScenes to the
 * content check. The jellyfish entry is first read whole into a JellyFishFields, and a single
 * problem there means nothing is built; the cube's builder tests its required fields and then
 * reads the rest as it goes. Neither builder places the boss itself: they hand a template to a
 * flow or a spawner. The last functions of BossScenes are helpers for flows that refer to level
 * units by uid.
 */
#include "game/bosses/BossScenes.h"
#include "game/bosses/BossSpawner.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Disc.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Rectangle.h"
#include "engine/render/Sphere.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "engine/save/AtomicFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/bosses/BossCube.h"
#include "game/bosses/BossCubeTemplate.h"
#include "game/bosses/BossCubeToaster.h"
#include "game/bosses/BossDropItem.h"
#include "game/bosses/BossEndingExplosion.h"
#include "game/bosses/BossJellyFish.h"
#include "game/bosses/BossJellyFishFlow.h"
#include "game/bosses/BossJellyFishTemplate.h"
#include "game/characters/PlayerToast.h"
#include "game/flow/level/LevelScene.h"
#include "game/flow/level/LevelSceneSettings.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/gadgets/exits/ExitPortal.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/gadgets/surfaces/ButterPaddleUnit.h"
#include "game/gadgets/surfaces/DeadlyObject.h"
#include "game/services/SlowMotion.h"
#include "game/ui/settings/MenuBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Json = engine::save::Json;

namespace {

constexpr int kDefaultSpheres = 4;
constexpr int kMaxSpheres = 16;
// A longer list is refused as a whole, not cut to this length.
constexpr size_t kMaxHazards = 64;

// Takes exactly two numbers and sets z to 0. A missing key and a malformed value both give
// nullopt, so a caller that wants to tell them apart must look at the field itself.
std::optional<Vector3> Point(const Json& fields, const char* key) {
    auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number())
        return std::nullopt;
    const float x = (*it)[0].get<float>(), y = (*it)[1].get<float>();
    // A number such as 1e60 is valid JSON but does not fit a float, so the test is made after the
    // conversion.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return Vector3(x, y, 0);
}

// The refusals of tunables that would hang or divide by zero.
bool Refused(const std::string& name, float value) {
    if (!std::isfinite(value))
        return true;
    // These three must be above zero; for other names zero is allowed and just negative values are
    // refused. So 0 is refused for vAttackSpeed but accepted elsewhere.
    if (name == "vAttackSpeed" || name == "attackAccumulateTimeMax" ||
        name == "paddleHorizonAttackDetectDelay")
        return value <= 0;
    return value < 0;
}

// The parsed form of a jellyfish entry. It may be partly filled when Read reports problems, so use
// it for building only if the problem list came back empty.
struct JellyFishFields {
    std::string templatePath;
    Vector3 spawn;
    Vector3 explosionAt;
    int spheres = kDefaultSpheres;
    // Without a value no name card is built, and the flow's bossName is left unset.
    std::optional<Vector3> nameCard;
    Vector3 dropAt, dropEnd;
    std::string dropDialog;
    int32_t exitPortal = 0;
    // Each box is x, y, width, height, with x and y as the position of the hazard object.
    std::vector<std::array<float, 4>> hazards;
    std::vector<std::pair<std::string, float>> tunables;
    // The uids of the arena's butter paddles: by the side of the boss's paddle they stretch, and by
    // the phase that shows them.
    std::vector<int32_t> paddlesLeft, paddlesRight, paddlesPhase1, paddlesPhase2;
};

constexpr size_t kMaxPaddles = 16;

// The field and each of its four lists are optional. A malformed list adds a problem, which stops
// the whole boss, but the remaining lists are still read so that one check reports them all.
void ReadPaddles(const Json& fields, JellyFishFields& out, std::vector<std::string>& problems) {
    auto paddles = fields.find("paddles");
    if (paddles == fields.end())
        return;
    if (!paddles->is_object()) {
        problems.push_back("paddles: not an object");
        return;
    }
    // Pairs each JSON key with the list it fills, so one loop applies the same rules to all four.
    // A new list needs a line here and a use in BindPaddles.
    const std::pair<const char*, std::vector<int32_t>*> lists[] = {
        {"left", &out.paddlesLeft},
        {"right", &out.paddlesRight},
        {"phase1", &out.paddlesPhase1},
        {"phase2", &out.paddlesPhase2},
    };
    for (const auto& [key, uids] : lists) {
        auto list = paddles->find(key);
        if (list == paddles->end())
            continue;
        if (!list->is_array() || list->size() > kMaxPaddles ||
            !std::all_of(list->begin(), list->end(), [](const Json& v) { return v.is_number_integer(); })) {
            problems.push_back(std::string("paddles.") + key + ": not a list of unit uids");
            continue;
        }
        for (const Json& uid : *list)
            uids->push_back(uid.get<int32_t>());
    }
}

// Returns problems, which keep the boss from being built, and fills `warnings` with values that
// were refused in favour of a default. Reading goes on after a problem so that the content check
// can show the full list. Messages take the form "field: text", which CheckScenes splits at the
// first colon.
std::vector<std::string> Read(const Json& fields, JellyFishFields& out, std::vector<std::string>& warnings) {
    std::vector<std::string> problems;
    auto text = fields.find("template");
    if (text == fields.end() || !text->is_string())
        problems.push_back("template: missing");
    else if (!engine::Template::Load(text->get<std::string>()))
        problems.push_back("template: no template \"" + text->get<std::string>() + "\"");
    else
        out.templatePath = text->get<std::string>();
    // The spawn point has to be read before the explosion, which falls back to it when it has no
    // position of its own.
    if (auto at = Point(fields, "spawnNode"))
        out.spawn = *at;
    else
        problems.push_back("spawnNode: missing (a position [x, y])");
    auto explosion = fields.find("explosion");
    if (explosion == fields.end() || !explosion->is_object()) {
        problems.push_back("explosion: missing");
    } else {
        if (auto at = Point(*explosion, "position"))
            out.explosionAt = *at;
        else
            out.explosionAt = out.spawn;
        auto spheres = explosion->find("spheres");
        if (spheres != explosion->end()) {
            // The range is tested on 64 bits before narrowing to int. Otherwise 4294967297 could
            // wrap round to 1 and pass as a valid count.
            if (!spheres->is_number_integer() || spheres->get<int64_t>() < 1 ||
                spheres->get<int64_t>() > kMaxSpheres)
                warnings.push_back("explosion.spheres: refused, " + std::to_string(kDefaultSpheres) +
                                   " kept");
            else
                out.spheres = spheres->get<int>();
        }
    }
    // The card is optional, and a malformed position counts as no card.
    out.nameCard = Point(fields, "bossName");
    auto drop = fields.find("bossDrop");
    if (drop == fields.end() || !drop->is_object()) {
        problems.push_back("bossDrop: missing");
    } else {
        auto at = Point(*drop, "position"), end = Point(*drop, "end");
        auto dialog = drop->find("dialog");
        if (!at || !end)
            problems.push_back("bossDrop: position and end must be positions [x, y]");
        else
            out.dropAt = *at, out.dropEnd = *end;
        if (dialog == drop->end() || !dialog->is_string() || dialog->get<std::string>().empty())
            problems.push_back("bossDrop.dialog: missing");
        else
            out.dropDialog = dialog->get<std::string>();
    }
    auto portal = fields.find("exitPortal");
    if (portal == fields.end() || !portal->is_number_integer())
        problems.push_back("exitPortal: missing (the uid of the level's exit portal)");
    else
        out.exitPortal = portal->get<int32_t>();
    if (auto hazards = fields.find("deadlyObjects"); hazards != fields.end()) {
        if (!hazards->is_array() || hazards->size() > kMaxHazards) {
            problems.push_back("deadlyObjects: not a list of boxes");
        } else {
            for (const Json& box : *hazards) {
                // The first bad box ends the loop, so a broken list gives one message instead of
                // one per box. Boxes read before it stay in `out`, but the problem keeps them from
                // being built.
                if (!box.is_array() || box.size() != 4 ||
                    !std::all_of(box.begin(), box.end(), [](const Json& v) { return v.is_number(); })) {
                    problems.push_back("deadlyObjects: each box is [x, y, width, height]");
                    break;
                }
                out.hazards.push_back(
                    {box[0].get<float>(), box[1].get<float>(), box[2].get<float>(), box[3].get<float>()});
            }
        }
    }
    ReadPaddles(fields, out, problems);
    if (auto tunables = fields.find("tunables"); tunables != fields.end()) {
        if (!tunables->is_object()) {
            problems.push_back("tunables: not an object");
        } else {
            // A bad tunable costs a warning and not the boss: it is left out of the list, so the
            // boss keeps its default.
            for (const auto& [name, value] : tunables->items()) {
                if (!BossJellyFish::Tunable(name)) {
                    warnings.push_back("tunables." + name + ": unknown member");
                } else if (!value.is_number() || Refused(name, value.get<float>())) {
                    warnings.push_back("tunables." + name + ": refused, the default kept");
                } else {
                    out.tunables.emplace_back(name, value.get<float>());
                }
            }
        }
    }
    return problems;
}

// Builds the ending effect under one root and returns its component with the parts bound. The
// white-out overlay goes on the level's canvas instead, because it covers the screen and not a
// place in the world.
BossEndingExplosion* BuildExplosion(LevelScene::Context& context, const JellyFishFields& fields) {
    GameObject* root = GameObject::Create("Boss Ending Explosion");
    root->transform()->SetPosition(fields.explosionAt);
    auto* explosion = root->AddComponent<BossEndingExplosion>();
    auto* shake = root->AddComponent<engine::ImpulseSource>();
    shake->amplitude = 0.5f;
    shake->duration = 6;
    explosion->screenShake = shake;
    // A large burst on the boss and the others around it, so that their staggered pulses read as
    // separate blasts.
    for (int i = 0; i < fields.spheres; ++i) {
        auto* sphere = GameObject::Create("Sphere", root->transform())->AddComponent<engine::Sphere>();
        const float f = static_cast<float>(i);
        // Sphere 0 sits in the centre, and the others on a circle of radius 2.2, each 2.4 radians
        // further round. With the default four, spheres 1 to 3 stand at 3.0, 5.4 and 7.8 radians,
        // so neighbours in the list land well apart; sphere 1 is at about (-2.18, 0.31).
        const float angle = 0.6f + 2.4f * f;
        const float distance = i == 0 ? 0.0f : 2.2f;
        sphere->radius = i == 0 ? 2.4f : 1.5f;
        sphere->color = engine::Color(1, 0.95f - 0.1f * f, 0.55f + 0.05f * f, 0.7f);
        // Each sphere gets its own depth, from -0.1 for the first to -0.4 for the fourth, so that
        // overlapping ones do not share a plane.
        sphere->transform()->SetLocalPosition(
            Vector3(distance * std::cos(angle), distance * std::sin(angle), -0.1f * (f + 1)));
        explosion->explosionSpheres.emplace_back(sphere->transform());
    }
    auto* ray = GameObject::Create("Light Ray", root->transform())->AddComponent<engine::Disc>();
    ray->type = engine::DiscType::Ring;
    ray->radius = 4.5f;
    ray->thickness = 0.3f;
    ray->color = engine::Color(1, 1, 0.85f, 1);
    ray->dash.enabled = true;
    explosion->lightRay = ray;
    // A level without a canvas still gets its explosion; the flow's effect then has no
    // canvasGroup.
    if (GameObject* canvas = context.canvas.Get()) {
        GameObject* overlay = MenuBuilder::Node(canvas, "Boss White Out");
        MenuBuilder::Stretch(overlay);
        auto* group = overlay->AddComponent<engine::ui::CanvasGroup>();
        group->alpha = 0;
        // The overlay is stretched across the canvas even while it is invisible, so it must let
        // clicks through to what lies beneath.
        group->blocksRaycasts = false;
        auto* image = overlay->AddComponent<engine::ui::Image>();
        image->color = engine::Color::white();
        image->raycastTarget = false;
        explosion->canvasGroup = group;
    }
    return explosion;
}

// Searches switched-off objects too, because BindPaddles looks paddles up again after the first
// phase's group has been switched off. Gives null if no unit has the uid.
ButterPaddleUnit* FindPaddle(int32_t uid) {
    for (ButterPaddleUnit* unit : GameObject::FindObjectsOfType<ButterPaddleUnit>(true))
        if (unit->uid() == uid)
            return unit;
    return nullptr;
}

// The scene's paddles, bound to the flow by side and gathered under one switched-off group per phase.
void BindPaddles(BossJellyFishFlow& flow, const JellyFishFields& fields, const std::string& scene) {
    // A uid that is not found is logged and skipped, so one wrong entry does not cost the other
    // paddles their binding.
    const auto find = [&scene](int32_t uid) {
        ButterPaddleUnit* unit = FindPaddle(uid);
        if (!unit)
            engine::Log::Error("Level scene \"{}\": BossJellyFishFlow: paddles: no butter paddle with uid {}",
                               scene, uid);
        return unit;
    };
    const auto side = [&](const std::vector<int32_t>& uids, std::vector<engine::Ref<ButterPaddle>>& out) {
        for (int32_t uid : uids)
            if (ButterPaddleUnit* unit = find(uid); unit && unit->paddle)
                out.emplace_back(unit->paddle);
    };
    side(fields.paddlesLeft, flow.paddlesL);
    side(fields.paddlesRight, flow.paddlesR);
    const auto group = [&](const char* name, const std::vector<int32_t>& uids) -> GameObject* {
        // An empty list gives no group at all, so the flow's reference is null and not an empty
        // holder.
        if (uids.empty())
            return nullptr;
        GameObject* holder = GameObject::Create(name);
        // The paddles keep their place in the world when moved under the holder. A uid listed for
        // both phases ends up in the second group, since a unit has one parent and that group is
        // made last.
        for (int32_t uid : uids)
            if (ButterPaddleUnit* unit = find(uid))
                unit->transform()->SetParent(holder->transform(), true);
        // Switched off after the paddles are in, which hides them all at once and lets the flow
        // show a phase by switching one object.
        holder->SetActive(false);
        return holder;
    };
    flow.phase1Paddles = group("Phase1 Paddles", fields.paddlesPhase1);
    flow.phase2Paddles = group("Phase2 Paddles", fields.paddlesPhase2);
}

// The uid belongs to the unit, while the flow needs the portal the unit holds. Null means either
// no such unit or a unit without a portal.
ExitPortal* FindPortal(int32_t uid) {
    for (ExitPortalUnit* unit : GameObject::FindObjectsOfType<ExitPortalUnit>(true))
        if (unit->uid() == uid)
            return unit->exitPortal.Get();
    return nullptr;
}

// Reads and judges the whole entry before creating the first object, so a refused entry leaves
// nothing half built in the scene.
void BuildJellyFishFlow(LevelScene::Context& context, const Json& json) {
    JellyFishFields fields;
    std::vector<std::string> warnings;
    const std::vector<std::string> problems = Read(json, fields, warnings);
    const std::string& scene = context.source->name;
    for (const std::string& warning : warnings)
        engine::Log::Warning("Level scene \"{}\": BossJellyFishFlow: {}", scene, warning);
    if (!problems.empty()) {
        // Played without a boss: the exit portal stays as the level made it.
        engine::Log::Error("Level scene \"{}\": BossJellyFishFlow: {}; the level plays without its boss",
                           scene, problems.front());
        return;
    }
    // The boss's hit stop is the time-scale arbiter's: a boss scene has one.
    if (!SlowMotion::instance) {
        // Both boss builders make this test, so the arbiter is added just when the scene has none
        // yet.
        auto* arbiter = GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        arbiter->input = context.input;
    }
    GameObject* object = GameObject::Create("Boss JellyFish Flow");
    auto* flow = object->AddComponent<BossJellyFishFlow>();
    // The flow gets the template and the tunables, not a finished boss. The tunables have to
    // travel along because there is no boss here to set them on.
    flow->bossJellyFish = engine::Template::Load(fields.templatePath);
    flow->bossTunables = fields.tunables;
    Transform* spawn = GameObject::Create("Boss Spawn Node")->transform();
    spawn->SetPosition(fields.spawn);
    flow->spawnNode = spawn;
    flow->explosion = BuildExplosion(context, fields);

    GameObject* volumeObject = GameObject::Create("Boss Intro Volume");
    auto* volume = volumeObject->AddComponent<engine::Volume>();
    volume->isGlobal = true;
    // A global volume would tint the whole screen at once, so it starts at weight 0, with no
    // effect until the flow raises it.
    volume->weight = 0;
    auto& vignette = volume->profile->Add("Vignette");
    vignette.floats["intensity"] = 0.45f;
    vignette.colors["color"] = engine::Color(0.1f, 0, 0.15f, 1);
    flow->bossIntroVolume = volume;

    if (fields.nameCard) {
        auto* card = GameObject::Create("Boss Name")->AddComponent<engine::SpriteRenderer>();
        card->transform()->SetPosition(*fields.nameCard);
        // The card starts both transparent and switched off, so showing it takes switching it on
        // and raising its alpha.
        card->color = engine::Color(0.95f, 0.9f, 1, 0);
        card->size = engine::Vector2(8, 1.2f);
        card->gameObject()->SetActive(false);
        flow->bossName = card;
    }

    GameObject* drop = GameObject::Create("Boss Drop");
    drop->transform()->SetPosition(fields.dropAt);
    auto* gem = drop->AddComponent<engine::Disc>();
    gem->radius = 0.45f;
    gem->color = engine::Color(0.4f, 0.95f, 1, 1);
    // The gem is 0.9 across, so it fits just inside the 1 by 1 trigger that picks it up.
    auto* pick = drop->AddComponent<engine::phys2d::BoxCollider2D>();
    pick->SetSize({1, 1});
    pick->SetIsTrigger(true);
    drop->AddComponent<BossDropItem>()->dialogKey = fields.dropDialog;
    drop->SetActive(false);
    flow->bossDrop = drop->transform();
    // The end point is an object of its own and not a child of the drop, since it would otherwise
    // move along with it.
    Transform* dropEnd = GameObject::Create("Boss Drop End")->transform();
    dropEnd->SetPosition(fields.dropEnd);
    flow->bossDropEndAnchor = dropEnd;

    Transform* refSize = GameObject::Create("Deadly Objects Size")->transform();
    flow->deadlyObjectsRefTf = refSize;
    for (const auto& box : fields.hazards) {
        GameObject* hazard = GameObject::Create("Boss Hazard");
        hazard->transform()->SetPosition(Vector3(box[0], box[1], 0));
        // At scale zero and with its collider off, a hazard can be neither seen nor touched. The
        // flow holds both parts and can bring them in separately.
        hazard->transform()->SetLocalScale(Vector3::zero());
        auto* spikes = hazard->AddComponent<engine::Rectangle>();
        spikes->width = box[2];
        spikes->height = box[3];
        spikes->color = engine::Color(0.85f, 0.2f, 0.35f, 1);
        // The collider sits on a child so that it can be switched without hiding the spikes. It
        // takes on the hazard's scale, so its size here is the full-grown one.
        GameObject* colliderObject = GameObject::Create("Collider", hazard->transform());
        auto* collider = colliderObject->AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetSize({box[2], box[3]});
        collider->SetIsTrigger(true);
        colliderObject->AddComponent<DeadlyObject>();
        colliderObject->SetActive(false);
        // The two lists are filled in step: the same index in both means the same hazard.
        flow->deadlyObjects.emplace_back(hazard->transform());
        flow->deadlyColliders.emplace_back(colliderObject);
    }
    BindPaddles(*flow, fields, scene);
    // Portal and paddle uids can only be looked up in the live scene, so a wrong one is logged
    // here and the flow stays, unlike the problems found by Read.
    if (ExitPortal* portal = FindPortal(fields.exitPortal))
        flow->exitPortal = portal;
    else
        engine::Log::Error("Level scene \"{}\": BossJellyFishFlow: exitPortal: no exit portal with uid {}",
                           scene, fields.exitPortal);
}

// The cube: the boss under its spawn node, and the level's toaster (by uid) as the one it brings
// after its first hit.
// The cube's toaster: a block at `toasterAt` carrying the level's toaster slots (`toasterSlots`, unit
// uids) side by side, facing `toasterFacing` ("LEFT" or "RIGHT") when it first comes. The block counts
// as a player's body, so that a charge through it smashes it.
void BuildCubeToaster(BossCubeToaster& manager, const Json& json, const std::string& scene) {
    // Both fields are needed. Without them the manager's toasterTF stays unset, but the cube
    // itself is still built.
    auto at = Point(json, "toasterAt");
    auto uids = json.find("toasterSlots");
    if (!at || uids == json.end() || !uids->is_array() || uids->empty()) {
        engine::Log::Error("Level scene \"{}\": BossCube: {}; the cube brings no toaster", scene,
                           !at ? "toasterAt: missing (a position [x, y])"
                               : "toasterSlots: missing (unit uids)");
        return;
    }
    if (auto facing = json.find("toasterFacing"); facing != json.end()) {
        // "LEFT" is accepted without setting anything, so it relies on the manager's own default
        // direction.
        if (*facing == "RIGHT")
            manager.spawnDirection = Direction::RIGHT;
        else if (*facing != "LEFT")
            engine::Log::Warning("Level scene \"{}\": BossCube: toasterFacing: neither \"LEFT\" nor "
                                 "\"RIGHT\", LEFT kept",
                                 scene);
    }
    GameObject* block = GameObject::Create("Toaster");
    block->tag = "Player";
    // The block is placed before the slots are attached, because their local positions, measured
    // below, are distances from it.
    block->transform()->SetPosition(*at);
    auto* body = block->AddComponent<engine::phys2d::BoxCollider2D>();
    body->SetIsTrigger(true);
    float width = 0;
    for (const Json& uid : *uids) {
        Unit* found = nullptr;
        // A match needs both the uid and a toast slot button among the unit's children, so the uid
        // of some other unit is reported as missing.
        if (uid.is_number_integer())
            for (Unit* unit : GameObject::FindObjectsOfType<Unit>(true))
                if (unit->uid() == uid.get<int32_t>() && unit->GetComponentInChildren<ToastSlotButton>(true))
                    found = unit;
        if (!found) {
            engine::Log::Error("Level scene \"{}\": BossCube: toasterSlots: no toast slot with uid {}", scene,
                               uid.dump());
            continue;
        }
        found->transform()->SetParent(block->transform(), true);
        // The box is centred on the block, so it must reach the farthest slot on both sides, with
        // each slot taken as 1 wide. Slots at local x 0 and 2 give 2 * 2 + 1 = 5, from -2.5 to
        // 2.5.
        width = std::max(width, 2 * std::abs(found->transform()->localPosition().x) + 1);
    }
    // If no slot was found the width is still 0, and the box falls back to 1 by 1.
    body->SetSize({std::max(width, 1.0f), 1});
    block->SetActive(false);
    manager.toasterTF = block->transform();
}

// Needs just a template and a spawn point; trouble with the toaster or the speed is logged and the
// cube still comes.
void BuildCube(LevelScene::Context& context, const Json& json) {
    const std::string& scene = context.source->name;
    auto text = json.find("template");
    std::shared_ptr<engine::Template> source =
        text != json.end() && text->is_string() ? engine::Template::Load(text->get<std::string>()) : nullptr;
    auto spawnAt = Point(json, "spawnNode");
    if (!source || !spawnAt) {
        engine::Log::Error("Level scene \"{}\": BossCube: {}; the level plays without its boss", scene,
                           !source ? "template: missing" : "spawnNode: missing (a position [x, y])");
        return;
    }
    if (!SlowMotion::instance) {
        auto* arbiter = GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        arbiter->input = context.input;
    }
    // -1 stands for "not given". Negative speeds are refused below, so it cannot come from the
    // file, while 0 is a valid speed and is applied.
    float speed = -1;
    if (auto field = json.find("normalMoveSpeed"); field != json.end()) {
        if (!field->is_number() || !std::isfinite(field->get<float>()) || field->get<float>() < 0)
            engine::Log::Warning("Level scene \"{}\": BossCube: normalMoveSpeed: refused, the default kept",
                                 scene);
        else
            speed = field->get<float>();
    }
    // The manager is made before the spawner because the spawner's configure function hands it to
    // the cube.
    auto* toaster = GameObject::Create("Boss Cube Toaster")->AddComponent<BossCubeToaster>();
    BuildCubeToaster(*toaster, json, scene);
    auto* spawner = GameObject::Create("Boss Spawn Node")->AddComponent<BossSpawner>();
    spawner->transform()->SetPosition(*spawnAt);
    spawner->source = source;
    // The speed and the toaster are captured by value, since the function is stored in the spawner
    // and can outlive this call.
    spawner->configure = [speed, held = engine::Ref<BossCubeToaster>(toaster)](GameObject& copy) {
        BossCube* cube = copy.GetComponentInChildren<BossCube>();
        if (!cube)
            return;
        if (speed >= 0)
            cube->normalMoveSpeed = speed;
        engine::PlayTrace::TrackPosition("cube", cube->gameObject());
        cube->toasterManager = held;
    };
}

// Runs the boss checks over each scene.json under the levels folder. Just problems go into the
// report; warnings are collected and dropped, since those entries still play with defaults.
void CheckScenes(engine::ContentReport& report) {
    const std::filesystem::path levels = engine::Resources::ContentPath("levels");
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code forms are used so that a missing or unreadable folder ends the walk instead
    // of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(levels, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == "scene.json")
            files.push_back(it->path());
    // Directory order is not defined, so sorting keeps the report in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::string reason;
        const auto text = engine::save::ReadFileOrReason(file, LevelSceneSettings::kMaxFileSize, reason);
        // Parsing is told not to throw. Text that could not be read becomes an empty string, which
        // fails to parse and is passed over by the test below.
        const Json json = Json::parse(text.value_or(""), nullptr, false);
        if (!json.is_object() || !json.contains("components") || !json["components"].is_array())
            continue;
        for (const Json& component : json["components"]) {
            if (!component.is_object())
                continue;
            const std::string type = component.value("type", "");
            std::vector<std::string> warnings;
            std::vector<std::string> problems;
            if (type == BossJellyFishFlow::FullName)
                problems = BossScenes::CheckJellyFishFlow(component, warnings);
            else if (type == "BossCube")
                problems = BossScenes::CheckCube(component);
            for (const std::string& problem : problems) {
                // "spawnNode: missing" becomes the field "spawnNode" and the text "missing"; the +
                // 2 skips the colon and the space after it. A new message must keep that form.
                const size_t colon = problem.find(':');
                report.AddProblem(file.string(), problem.substr(0, colon),
                                  colon == std::string::npos ? problem : problem.substr(colon + 2));
            }
        }
    }
}

} // namespace

// Uses the same Read as the builder, so the two cannot drift apart. The parsed fields are thrown
// away, and uids are checked for type but not for whether the units exist.
std::vector<std::string> BossScenes::CheckJellyFishFlow(const Json& fields,
                                                        std::vector<std::string>& warnings) {
    JellyFishFields out;
    return Read(fields, out, warnings);
}

// Repeats the rules of BuildCube and BuildCubeToaster by hand, so a change there must be made here
// too. It is stricter than the game: a missing toaster is a problem here, while the builder just
// logs it.
std::vector<std::string> BossScenes::CheckCube(const Json& fields) {
    std::vector<std::string> problems;
    auto text = fields.find("template");
    if (text == fields.end() || !text->is_string())
        problems.push_back("template: missing");
    else if (!engine::Template::Load(text->get<std::string>()))
        problems.push_back("template: no template \"" + text->get<std::string>() + "\"");
    if (!Point(fields, "spawnNode"))
        problems.push_back("spawnNode: missing (a position [x, y])");
    if (!Point(fields, "toasterAt"))
        problems.push_back("toasterAt: missing (a position [x, y])");
    auto slots = fields.find("toasterSlots");
    if (slots == fields.end() || !slots->is_array() || slots->empty() ||
        !std::all_of(slots->begin(), slots->end(), [](const Json& v) { return v.is_number_integer(); }))
        problems.push_back("toasterSlots: not a list of unit uids");
    if (auto facing = fields.find("toasterFacing");
        facing != fields.end() && *facing != "LEFT" && *facing != "RIGHT")
        problems.push_back("toasterFacing: neither \"LEFT\" nor \"RIGHT\"");
    return problems;
}

// The type names given to LevelScene are the same ones CheckScenes compares with, so a new boss
// needs an entry in both places.
void BossScenes::Register() {
    BossJellyFishTemplate::Register();
    BossCubeTemplate::Register();
    LevelScene::RegisterComponent(BossJellyFishFlow::FullName, BuildJellyFishFlow);
    LevelScene::RegisterComponent("BossCube", BuildCube);
    engine::ContentCheck::Register("bosses", CheckScenes);
}

// More lenient than Point: extra elements are allowed and the third, if it is a number, becomes z.
// So [3, 4] gives (3, 4, 0), while [3] gives the fallback. `fields` must be a JSON object, since
// value() throws on other types.
engine::Vector3 BossScenes::ReadPoint(const Json& fields, const char* key, engine::Vector3 fallback) {
    const auto& value = fields.value(key, Json());
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number())
        return fallback;
    // A number beyond a float's range would put the object at infinity.
    const engine::Vector3 point{value[0].get<float>(), value[1].get<float>(),
                                value.size() > 2 && value[2].is_number() ? value[2].get<float>() : 0};
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return fallback;
    return point;
}

// Finds a level unit's object by uid. A value that is not an integer, a context without layers and
// an unknown uid all end in the same warning and null, so callers need just one test.
engine::GameObject* BossScenes::UnitObject(LevelScene::Context& context, const Json& uid,
                                           std::string_view flow, const std::string& field) {
    Unit* unit = nullptr;
    if (!uid.is_number_integer() || !context.layers ||
        !context.layers.Get()->TryGetUnit(uid.get<int32_t>(), unit) || !unit) {
        engine::Log::Warning("{}: {}: no unit {}", flow, field, uid.dump());
        return nullptr;
    }
    return unit->gameObject();
}

// The level places the drop where it should land. That place becomes the end anchor, and the item
// itself is lifted 12 and switched off: a unit at (5, 2) leaves its anchor at (5, 2) and waits at
// (5, 14). If the field or the unit is missing, neither reference is touched.
void BossScenes::ReadBossDrop(LevelScene::Context& context, const Json& fields, std::string_view flow,
                              engine::Ref<Transform>& drop, engine::Ref<Transform>& endAnchor) {
    if (!fields.contains("bossDrop"))
        return;
    GameObject* item = UnitObject(context, fields["bossDrop"], flow, "bossDrop");
    if (!item)
        return;
    GameObject* end = GameObject::Create("Boss Drop End");
    // Has to run before the item is lifted, or the anchor would end up at the raised position.
    end->transform()->SetPosition(item->transform()->position());
    endAnchor = end->transform();
    item->transform()->SetPosition(item->transform()->position() + Vector3{0, 12, 0});
    item->SetActive(false);
    drop = item->transform();
}

// An entry without the field leaves `portal` as it was. The unit's own object stays switched on;
// just the portal inside it is hidden.
void BossScenes::ReadExitPortal(LevelScene::Context& context, const Json& fields, std::string_view flow,
                                engine::Ref<ExitPortal>& portal) {
    if (!fields.contains("exitPortal"))
        return;
    if (GameObject* object = UnitObject(context, fields["exitPortal"], flow, "exitPortal")) {
        portal = object->GetComponentInChildren<ExitPortal>(true);
        // The flows show the portal by its own object, which the unit holds beside its closed cross.
        if (ExitPortal* found = portal.Get())
            found->gameObject()->SetActive(false);
    }
}
