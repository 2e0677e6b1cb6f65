/*
 * Builds the gravity boss's object tree in code and stores the parts in the fields of its
 * BossGravity component. Build makes the body first and hangs under it what has to move along:
 * visual, fire, ports, core and jets. Jet runs once per direction and, like Build, draws through
 * Quad, which gives each shape a child of its own. Beams, warnings, ports, core parts and the body
 * fire start inactive. The lists are filled in a fixed order, since entries of different lists
 * belong together by index.
 */
#include "game/bosses/gravity/BossGravityTemplate.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/MeshRenderer.h"
#include "game/bosses/BossShapes.h"
#include "game/bosses/gravity/BossGravity.h"
#include "game/gadgets/GadgetLook.h"

using BossShapes::Child;
using BossShapes::TestBox;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The size goes on a child, so the scale never reaches the object itself: a port drawn 1.2 wide
// keeps its 2 × 2 box and its anchors at ±0.5 as given.
void Quad(GameObject* object, Vector3 size, engine::Color color, const char* material) {
    GameObject* look = Child("Look", object->transform());
    look->transform()->SetLocalScale(size);
    look->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(GadgetLook::PlainMaterial(material, color));
}

// A jet's beam (deadly while shown) and its warning line, pointing along `direction` from the body.
void Jet(BossGravity& boss, Transform* body, Vector3 direction, bool vertical) {
    const float length = 9;
    // Half the length plus 2 puts the near end 2 units from the body, where the jet sits: the
    // centre is at 6.5 and the beam covers 2 to 11.
    const Vector3 centre = direction * (length * 0.5f + 2);
    const Vector3 size = vertical ? Vector3{1.2f, length, 1} : Vector3{length, 1.2f, 1};
    GameObject* beam = Child("Beam", body, centre);
    // The layer is set on the object that carries the collider; the look below it is for drawing.
    beam->SetLayer(engine::phys2d::PhysicsLayers::Deadly);
    Quad(beam, size, {0.6f, 0.9f, 1, 0.9f}, "Beam");
    auto* box = beam->AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize({size.x, size.y});
    box->SetIsTrigger(true);
    beam->SetActive(false);
    GameObject* warning = Child("Warning", body, centre);
    // Same centre and length as the beam but 0.2 thick and without a collider, so it marks the
    // beam's path and cannot be touched.
    Quad(warning, {vertical ? 0.2f : length, vertical ? length : 0.2f, 1}, {1, 0.3f, 0.3f, 0.8f}, "Warning");
    warning->SetActive(false);
    auto* jet = Child("Jet", body, direction * 2)->AddComponent<Vibrator>();
    (vertical ? boss.beamsVertical : boss.beamsHorizontal).emplace_back(beam);
    (vertical ? boss.warningVertical : boss.warningHorizontal).emplace_back(warning);
    (vertical ? boss.jetVibratorVertical : boss.jetVibratorHorizontal).emplace_back(jet);
}

} // namespace

void BossGravityTemplate::Build(GameObject& top) {
    Transform* t = top.transform();
    GameObject* object = Child("Gravity Boss", t);
    auto* boss = object->AddComponent<BossGravity>();
    GameObject* body = Child("Body", object->transform());
    boss->mainBodyTF = body->transform();
    boss->bodyVibrator = body->AddComponent<Vibrator>();
    GameObject* visual = Child("Visual", body->transform());
    Quad(visual, {4, 4, 1}, {0.45f, 0.45f, 0.55f, 1}, "Pod");
    boss->visualTF = visual->transform();
    GameObject* pod = Child("Spin Pod", body->transform(), {0, 0, -0.2f});
    Quad(pod, {2.4f, 0.6f, 1}, {0.7f, 0.7f, 0.8f, 1}, "Spin Pod");
    boss->spinPod = pod->transform();
    GameObject* fire = Child("Body Fire", body->transform(), {0, -2.5f, 0});
    Quad(fire, {1.5f, 1, 1}, {1, 0.5f, 0.2f, 1}, "Body Fire");
    fire->SetActive(false);
    boss->bodyFireTF = fire->transform();
    boss->introAnchor = Child("Intro Anchor", object->transform(), {0, 0, 40})->transform();
    boss->faceMat = GadgetLook::PlainMaterial("Gravity Face", {1, 1, 1, 1});
    boss->activeFace = 0.25f;
    boss->stuntFace = 0.5f;
    boss->hurtFace = 0.75f;

    for (size_t i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        GameObject* port = Child(i == 0 ? "Port Left" : "Port Right", body->transform());
        Quad(port, {1.2f, 1.2f, 1}, GadgetLook::kToastColor, "Port");
        boss->weaknessCollider1s[i] = TestBox(port, {2, 2});
        boss->weakness1s[i] = port;
        boss->weaknessShowOffset1s[i] = {side * 5, 0, 0};
        port->SetActive(false);
        // A reference, so that the anchors land in the boss's own array and not in a copy.
        auto& anchors = i == 0 ? boss->toastInjectInsideAnchors0 : boss->toastInjectInsideAnchors1;
        anchors[0] = Child("Low Anchor", port->transform(), {0, -0.5f, 0})->transform();
        anchors[1] = Child("High Anchor", port->transform(), {0, 0.5f, 0})->transform();
        // A released toast leaves along the anchor's right: towards the body's underside, which the
        // quarter turn of a swallow points at that port's own wall.
        anchors[0].Get()->SetLocalEulerAngles({0, 0, -90});
        anchors[1].Get()->SetLocalEulerAngles({0, 0, -90});
    }
    // The core object stays active with its box; its two visible parts are what start hidden.
    GameObject* core = Child("Core", body->transform());
    boss->weaknessCollider2 = TestBox(core, {3, 3});
    for (float side : {-1.0f, 1.0f}) {
        GameObject* part = Child("Core Part", core->transform());
        Quad(part, {0.8f, 1.6f, 1}, GadgetLook::kNegativeColor, "Core");
        part->SetActive(false);
        boss->weakness2Visuals.emplace_back(part->transform());
        boss->weakness2Offset.push_back({side * 0.8f, 0, -0.3f});
    }
    // Matched by index with the parts above: the left one (x -0.8) turns by 15, the right one by
    // -15.
    boss->weakness2GotHitRotations = {Vector3{0, 0, 15}, Vector3{0, 0, -15}};

    // The call order sets the indices: up 0 and down 1 in the vertical lists, left 0 and right 1
    // in the horizontal ones, the same left and right as the ports.
    Jet(*boss, body->transform(), {0, 1, 0}, true);
    Jet(*boss, body->transform(), {0, -1, 0}, true);
    Jet(*boss, body->transform(), {-1, 0, 0}, false);
    Jet(*boss, body->transform(), {1, 0, 0}, false);

    // The swing anchors hang from the top object, not from the boss, so they stay put while the
    // boss moves between them.
    boss->pingPongAnchors[0] = Child("Swing High", t, {0, 3, 0})->transform();
    boss->pingPongAnchors[1] = Child("Swing Low", t, {0, -3, 0})->transform();
    // Curve A climbs from 0 to 1 and stays there; curve B is back at 0 at its end, with its peak
    // at 0.5.
    boss->spinCurveA = engine::AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};
    boss->spinCurveB = engine::AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
}
