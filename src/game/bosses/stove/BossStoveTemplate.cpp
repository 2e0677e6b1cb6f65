/*
 * Reads a level's stove settings from JSON into a setup record, then builds the stove's object
 * tree from that record. Parsing keeps going after a bad field where it can, adding one text for
 * each problem to the caller's list, so one run can report several mistakes. Building reads only
 * the setup, creates the parts as plain coloured quads and colliders, and stores references to
 * them in the fields of the stove, eye and fire grid components. Parts that move with the body
 * hang under the boss root; the intro and sweep anchors, the fire grid and the patterns hang
 * beside the stove under the top object.
 */
#include "game/bosses/stove/BossStoveTemplate.h"

#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/bosses/BossShapes.h"
#include "game/bosses/stove/BossStove.h"
#include "game/bosses/stove/BossStoveEye.h"
#include "game/bosses/stove/BossStoveFirePattern.h"
#include "game/bosses/stove/BossStoveFirePatternControl.h"
#include "game/bosses/stove/BossStoveFirePatternVisual.h"
#include "game/gadgets/GadgetLook.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

using BossShapes::Child;
using BossShapes::TestBox;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The size goes into the object's own local scale, which its children would inherit. Callers
// therefore give each quad a separate look object and leave the parent, which carries colliders or
// moving parts, unscaled.
engine::MeshRenderer* Quad(GameObject* object, Vector3 size, engine::Color color, const char* material) {
    object->transform()->SetLocalScale(size);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(GadgetLook::PlainMaterial(material, color));
    return renderer;
}

// The function inside the template runs for every cell made from it, so each cell gets its own
// plate, flame and collider. The visual component is added last, when the parts it refers to
// exist.
std::shared_ptr<engine::Template> CellTemplate() {
    return std::make_shared<engine::Template>(engine::Template{
        "Fire Cell", [](GameObject& made) {
            GameObject* cell = &made;
            auto* renderer =
                Quad(Child("Plate", cell->transform()), {7.4f, 5, 1}, {0.25f, 0.12f, 0.1f, 0.35f}, "Plate");
            // Setting the list replaces the single material that Quad gave, so the plate material
            // is passed again as the first entry, with the heat material second.
            renderer->SetSharedMaterials(
                {renderer->sharedMaterial(), GadgetLook::PlainMaterial("Heat", {1, 0.4f, 0.1f, 1})});
            GameObject* flame = Child("Flame", cell->transform());
            Quad(Child("Flame Look", flame->transform()), {6.8f, 4.6f, 1}, {1, 0.45f, 0.1f, 0.9f}, "Flame");
            GameObject* collider = Child("Fire Collider", cell->transform());
            collider->SetLayer(engine::phys2d::PhysicsLayers::Deadly);
            auto* box = collider->AddComponent<engine::phys2d::BoxCollider2D>();
            // Slightly smaller than the flame's quad of 6.8 by 4.6: (6.8 - 6.4) / 2 leaves 0.2 on
            // the left and right, and (4.6 - 4.2) / 2 leaves 0.2 above and below. Touching the
            // very edge of the flame is not a hit.
            box->SetSize({6.4f, 4.2f});
            box->SetIsTrigger(true);
            // A new cell starts with its deadly collider off. The collider has its own object so
            // that it can be switched without hiding the plate or the flame.
            collider->SetActive(false);
            auto* visual = cell->AddComponent<BossStoveFirePatternVisual>();
            visual->fireVisual = flame->transform();
            visual->mainRenderer = renderer;
            visual->mainCollider = collider;
        }});
}

// Copies one parsed record onto a new object under the given parent. The record itself is not
// referred to afterwards, so the setup may be discarded once building is done.
BossStoveFirePattern* MakePattern(const BossStovePatternRecord& record, Transform* parent) {
    GameObject* object = GameObject::Create(record.name.empty() ? "Pattern" : record.name, parent);
    auto* pattern = object->AddComponent<BossStoveFirePattern>();
    pattern->boolMatrix = record.mask;
    pattern->showUpTime = record.showUpTime;
    pattern->sustainTime = record.sustainTime;
    pattern->disappearTime = record.disappearTime;
    pattern->useDisappearTimeForNextPattern = record.useDisappearTimeForNextPattern;
    return pattern;
}

// Answers nothing when the value is not an object, the mask cannot be read or a time is bad; the
// caller then leaves the pattern out. The field path, such as "stove.phase1[0][2]", starts each
// problem text and also serves as the name of a pattern without one.
std::optional<BossStovePatternRecord> ParsePattern(const engine::save::Json& json, const std::string& field,
                                                   std::vector<std::string>& problems) {
    if (!json.is_object()) {
        problems.push_back(field + ": a pattern is an object");
        return std::nullopt;
    }
    BossStovePatternRecord record;
    record.name = json.value("name", field);
    std::string error;
    auto mask = BoolMatrix::FromJson(json.value("mask", engine::save::Json()), error);
    if (!mask) {
        problems.push_back(field + ".mask: " + error);
        return std::nullopt;
    }
    // A wrong cell count is reported but does not drop the pattern: a mask of 34 cells adds "34
    // cells for a grid of 35" and parsing goes on with the mask as it was read.
    if (mask->flatArray.size() != size_t(BossStoveTemplate::kCells))
        problems.push_back(fmt::format("{}.mask: {} cells for a grid of {}", field, mask->flatArray.size(),
                                       BossStoveTemplate::kCells));
    record.mask = *mask;
    // A time that is absent counts as 0. The first bad one, such as -1 or a string, ends the
    // pattern, so later times of the same pattern are not reported in that run.
    for (auto [key, target] : {std::pair{"showUpTime", &record.showUpTime},
                               {"sustainTime", &record.sustainTime},
                               {"disappearTime", &record.disappearTime}}) {
        const auto& value = json.value(key, engine::save::Json(0.0));
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
            problems.push_back(fmt::format("{}.{}: a time of 0 seconds or more", field, key));
            return std::nullopt;
        }
        *target = value.get<float>();
    }
    record.useDisappearTimeForNextPattern = json.value("useDisappearTimeForNextPattern", false);
    return record;
}

} // namespace

// Fields that are absent or of the wrong kind keep the defaults of BossStoveSetup. A caller must
// look at the problem list to tell a complete setup from a partial one, since a setup is returned
// either way.
BossStoveSetup BossStoveSetup::Parse(const engine::save::Json& json, std::vector<std::string>& problems) {
    BossStoveSetup setup;
    if (!json.is_object()) {
        problems.push_back("stove: the stove's setup is an object");
        return setup;
    }
    for (auto [key, target] :
         {std::pair{"sweepHalfWidth", &setup.sweepHalfWidth}, {"introHeight", &setup.introHeight}})
        if (json.contains(key)) {
            if (json[key].is_number() && std::isfinite(json[key].get<double>()))
                *target = json[key].get<float>();
            else
                problems.push_back(fmt::format("stove.{}: a number", key));
        }
    if (json.contains("gridOrigin")) {
        const auto& origin = json["gridOrigin"];
        if (origin.is_array() && origin.size() == 2 && origin[0].is_number() && origin[1].is_number())
            setup.gridOrigin = {origin[0].get<float>(), origin[1].get<float>(), 0};
        else
            problems.push_back("stove.gridOrigin: [x, y]");
    }
    // Phases are numbered from 1 in the settings and the problem texts but stored from 0, so
    // "phase3" fills phaseRoots[2].
    for (int phase = 1; phase <= 4; ++phase) {
        const std::string field = fmt::format("stove.phase{}", phase);
        // A missing phase reads as an empty list and is then reported by the root count below, as
        // "0 roots, at least 1 needed" for phase 1.
        const auto& roots = json.value(fmt::format("phase{}", phase), engine::save::Json::array());
        if (!roots.is_array()) {
            problems.push_back(field + ": a list of roots");
            continue;
        }
        const size_t needed = phase >= 3 ? 2 : 1;
        if (roots.size() < needed)
            problems.push_back(fmt::format("{}: {} roots, at least {} needed", field, roots.size(), needed));
        for (size_t r = 0; r < roots.size(); ++r) {
            const std::string rootField = fmt::format("{}[{}]", field, r);
            if (!roots[r].is_array() || roots[r].empty()) {
                // The empty root still takes its place in the list, so the roots after it keep
                // their index: in [[], [a]] the pattern a stays in root 1.
                problems.push_back(rootField + ": an empty root");
                setup.phaseRoots[phase - 1].emplace_back();
                continue;
            }
            std::vector<BossStovePatternRecord> list;
            // Patterns that fail to parse are left out and the later ones move up, so a root can
            // come out shorter than its JSON list, or empty.
            for (size_t p = 0; p < roots[r].size(); ++p)
                if (auto record = ParsePattern(roots[r][p], fmt::format("{}[{}]", rootField, p), problems))
                    list.push_back(*record);
            setup.phaseRoots[phase - 1].push_back(std::move(list));
        }
    }
    // Both pre-patterns are expected. One that is missing or does not parse leaves its optional
    // empty, which Build checks before making the pattern.
    for (auto [key, target] : {std::pair{"preLeft", &setup.preLeft}, {"preRight", &setup.preRight}}) {
        if (!json.contains(key)) {
            problems.push_back(fmt::format("stove.{}: missing", key));
            continue;
        }
        *target = ParsePattern(json[key], fmt::format("stove.{}", key), problems);
    }
    return setup;
}

// Only adds children to the given object. Each part is stored in the stove's fields as it is made,
// so a new part that the fight needs must be assigned here too.
void BossStoveTemplate::Build(GameObject& top, const BossStoveSetup& setup) {
    Transform* t = top.transform();
    GameObject* stoveObject = Child("Stove", t);
    auto* stove = stoveObject->AddComponent<BossStove>();

    // Moving this root carries the lower part, the lid, the eye, the mouth, both weaknesses and
    // the toast anchors along with it.
    GameObject* root = Child("Boss Root", stoveObject->transform());
    stove->bossRoot = root->transform();
    GameObject* lower = Child("Lower Part", root->transform(), {0, -1.5f, 0});
    Quad(Child("Body Look", lower->transform()), {8, 3, 1}, {0.55f, 0.55f, 0.6f, 1}, "Stove Body");
    stove->bossLowerPart = lower->transform();
    stove->vibratorLower = lower->AddComponent<Vibrator>();
    GameObject* upper = Child("Upper Part", root->transform(), {0, 1.5f, 0});
    Quad(Child("Lid Look", upper->transform()), {8.4f, 1.6f, 1}, {0.4f, 0.4f, 0.45f, 1}, "Stove Lid");
    stove->bossUpperPart = upper->transform();
    stove->vibratorUpper = upper->AddComponent<Vibrator>();

    GameObject* eyeObject = Child("Eye", upper->transform(), {0, 0.3f, -0.1f});
    // The pupil sits 0.4 in front of or behind this pivot along z, so turning the pivot swings it
    // sideways: a turn of 30 degrees about y shifts it by 0.4 × sin 30° = 0.2.
    GameObject* rotation = Child("Eye Rotation", eyeObject->transform());
    Quad(Child("Pupil", rotation->transform(), {0, 0, 0.4f}), {0.6f, 0.6f, 1}, {0.1f, 0.1f, 0.1f, 1},
         "Pupil");
    auto* eye = eyeObject->AddComponent<BossStoveEye>();
    eye->rotationRoot = rotation->transform();
    eye->faceMat = GadgetLook::PlainMaterial("Stove Face", {1, 1, 1, 1});
    eye->unactiveFace = 0;
    eye->activeFace = 0.25f;
    eye->stuntFace = 0.5f;
    eye->hurtFace = 0.75f;
    eye->mulfunctionColor = {1, 0.8f, 0.2f, 1};
    eye->damageColor = {1, 0.2f, 0.2f, 1};
    // Two components of the same type sit on one object, so a lookup by type could not tell them
    // apart. The eye's two fields are what keeps damage and malfunction separate.
    eye->damageFlicker = eyeObject->AddComponent<Flicker>();
    eye->mulfunctionFlicker = eyeObject->AddComponent<Flicker>();
    stove->eyeControl = eye;

    GameObject* mouth = Child("Mouth Fire", root->transform(), {0, 0, 0});
    Quad(Child("Mouth Fire Look", mouth->transform()), {5, 1.2f, 1}, {1, 0.5f, 0.1f, 1}, "Mouth Fire");
    mouth->SetActive(false);
    stove->mouthFire = mouth;
    // A child of the lower part, so it follows that half's movement and not the lid's. Layer and
    // collider are on the same object, and switching it off removes both the look and the hit
    // area.
    GameObject* sweep = Child("Sweep Fire", lower->transform(), {0, -3, 0});
    sweep->SetLayer(engine::phys2d::PhysicsLayers::Deadly);
    Quad(Child("Sweep Fire Look", sweep->transform()), {4, 3, 1}, {1, 0.35f, 0.05f, 1}, "Sweep Fire");
    auto* sweepBox = sweep->AddComponent<engine::phys2d::BoxCollider2D>();
    sweepBox->SetSize({4, 3});
    sweepBox->SetIsTrigger(true);
    sweep->SetActive(false);
    stove->sweepAttackFireGo = sweep;

    GameObject* w1 = Child("Weakness 1", root->transform());
    Quad(Child("Weakness 1 Look", w1->transform()), {2, 1, 1}, GadgetLook::kToastColor, "Weakness 1");
    // Tall enough that a toast fired along the floor's toaster line meets it all through the tired bob.
    stove->weaknessCollider1 = TestBox(w1, {2.5f, 4});
    stove->weakness1 = w1;
    stove->weaknessShowOffset1 = {0, -4.5f, 0};
    // Weakness 1 starts switched off, look and collider together, while the object of weakness 2
    // is left active.
    w1->SetActive(false);
    // Low in the open mouth, where a toast fired along the floor's toaster line strikes it.
    GameObject* w2 = Child("Weakness 2", root->transform(), {0, -3, 0});
    GameObject* w2Look = Child("Weakness 2 Look", w2->transform());
    Quad(Child("Core", w2Look->transform()), {2, 1.2f, 1}, GadgetLook::kNegativeColor, "Weakness 2");
    // The look is a child of the object with the collider, so it can be moved or scaled without
    // changing the area that a toast can strike.
    stove->weaknessVisualTF = w2Look->transform();
    // Centred on y -3 and 4 high, the box spans -5 to -1, which leaves the eject anchor at -6 one
    // unit below it. Changing one of these numbers means checking the others.
    stove->weaknessCollider2 = TestBox(w2, {4, 4});

    stove->toastInjectInsideAnchor = Child("Toast Inside", root->transform())->transform();
    // Below weakness 2: a toast thrown out is never a strike on it.
    stove->toastEjectAnchor = Child("Toast Eject", root->transform(), {0, -6, 0})->transform();
    // The three lid references are empty objects that differ only in rotation: 20 and -20 degrees
    // about z, and 10 degrees about x.
    stove->upperRefInGotHitL = Child("Lid Ref L", root->transform())->transform();
    stove->upperRefInGotHitL.Get()->SetLocalEulerAngles({0, 0, 20});
    stove->upperRefInGotHitR = Child("Lid Ref R", root->transform())->transform();
    stove->upperRefInGotHitR.Get()->SetLocalEulerAngles({0, 0, -20});
    stove->upperRefInGotHitU = Child("Lid Ref U", root->transform())->transform();
    stove->upperRefInGotHitU.Get()->SetLocalEulerAngles({10, 0, 0});
    // This anchor and the two sweep anchors hang under the top object, so they stay put while the
    // stove moves. Under the boss root they would travel with the body they are meant to place.
    stove->introSpawnPos = Child("Intro Spawn", t, {0, setup.introHeight, 0})->transform();
    stove->rootAnchorLInSweepAttack = Child("Sweep Anchor L", t, {-setup.sweepHalfWidth, 0, 0})->transform();
    stove->rootAnchorRInSweepAttack = Child("Sweep Anchor R", t, {setup.sweepHalfWidth, 0, 0})->transform();

    GameObject* grid = Child("Fire Grid", t, setup.gridOrigin);
    auto* fire = grid->AddComponent<BossStoveFirePatternControl>();
    fire->patternRoot = Child("Cells", grid->transform())->transform();
    fire->patternVisualPrefab = CellTemplate();
    // Called only after the cell root and the cell template are set, since the cells are made from
    // the one and placed under the other.
    fire->GeneratePattern();
    stove->fireControl = fire;

    GameObject* patterns = Child("Patterns", t);
    // Pairs each index of phaseRoots with the stove's list for that phase, so the order of these
    // four entries must follow the phase numbers.
    std::vector<engine::Ref<Transform>>* phases[4] = {&stove->firePatternPhase1, &stove->firePatternPhase2,
                                                      &stove->firePatternPhase3, &stove->firePatternPhase4};
    for (int phase = 0; phase < 4; ++phase)
        for (size_t r = 0; r < setup.phaseRoots[phase].size(); ++r) {
            GameObject* rootObject =
                GameObject::Create(fmt::format("Phase {} Root {}", phase + 1, r), patterns->transform());
            // Patterns become children in list order, which is the order they are played in. An
            // empty list still gives a root object, so root indices match the setup.
            for (const BossStovePatternRecord& record : setup.phaseRoots[phase][r])
                MakePattern(record, rootObject->transform());
            phases[phase]->emplace_back(rootObject->transform());
        }
    // Without a parsed pre-pattern the stove's reference stays unset. The pre-patterns sit
    // directly under "Patterns" and belong to no phase list.
    if (setup.preLeft)
        stove->sweepAttackFirePreL = MakePattern(*setup.preLeft, patterns->transform());
    if (setup.preRight)
        stove->sweepAttackFirePreR = MakePattern(*setup.preRight, patterns->transform());
}
