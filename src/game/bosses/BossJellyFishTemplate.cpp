/*
 * Builds the jellyfish boss as a tree of objects and fills in the references its behaviour works
 * through. Register files Build under kPath. When Build runs, it puts a Body child under the root
 * it is given, adds the boss component there, and hangs the visible parts, check boxes and pose
 * anchors under that body. The ranges and wall anchors go directly under the root instead. Parts
 * that slide or swing get anchors for their end poses, and the motion between them is left to the
 * boss.
 */
#include "game/bosses/BossJellyFishTemplate.h"

#include "DrumelRunTime/ShapeRendererFlicker.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Disc.h"
#include "engine/render/Material.h"
#include "engine/render/Rectangle.h"
#include "game/bosses/BossJellyFish.h"
#include "game/bosses/BossShapes.h"
#include "game/bosses/BossSilhouette.h"

#include <memory>

using BossShapes::Box;
using BossShapes::CheckBox;
using BossShapes::Circle;
using BossShapes::Node;
using BossShapes::Range;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Positions are local to the parent passed in, so the parent decides what a node travels with:
// `body` for what moves with the boss, `base` for what must stay put.
void Build(GameObject& root) {
    Transform* base = root.transform();
    GameObject* bodyObject = GameObject::Create("Body", base);
    auto* boss = bodyObject->AddComponent<BossJellyFish>();
    Transform* body = bodyObject->transform();

    // The boss and the silhouette hold this one material, so a property set through faceMat also
    // reaches the drawn face. Two separate materials would break that link.
    auto face = std::make_shared<engine::Material>();
    boss->faceMat = face;
    auto* look = bodyObject->AddComponent<BossSilhouette>();
    look->material = face;

    // The shell carries just the bell and the eyes. A shake applied to it leaves the paddles,
    // check boxes and anchors, which hang on the body, where they are.
    Transform* shell = Node("Shell", body, {});
    boss->overallVibrator = shell->gameObject()->AddComponent<Vibrator>();
    boss->overallVibrator->_x = true;
    engine::Disc* bell = Circle("Bell", shell, {0, 0.2f, 0}, 1.6f, Color(0.62f, 0.42f, 0.86f, 1));
    engine::Disc* eyeL = Circle("Eye L", shell, {-0.55f, 0.4f, 0}, 0.22f, Color(1, 1, 1, 1));
    engine::Disc* eyeR = Circle("Eye R", shell, {0.55f, 0.4f, 0}, 0.22f, Color(1, 1, 1, 1));
    auto* flicker = bodyObject->AddComponent<ShapeRendererFlicker>();
    flicker->mainRenderer = bell;
    flicker->toColor = Color(1, 0.3f, 0.3f, 1);
    boss->damageFlicker = flicker;
    // A second flicker on the same bell, kept apart from the damage flicker so that each has its
    // own colour and count.
    auto* malfunction = shell->gameObject()->AddComponent<ShapeRendererFlicker>();
    malfunction->mainRenderer = bell;
    malfunction->toColor = Color(1, 0.85f, 0.2f, 1);
    malfunction->times = 20;
    boss->mulfunctionFlicker = malfunction;

    // The top: a yellow cap that rises out of the bell when it can be hit.
    boss->weaknessUpHide = Node("Weakness Up Hide", body, {0, 0.6f, 0});
    boss->weaknessUpShow = Node("Weakness Up Show", body, {0, 1.75f, 0});
    // The cap is created at its shown place, 1.15 above the hidden one, and stays switched off
    // until the boss needs it.
    Transform* top = Node("Weakness Up", body, {0, 1.75f, 0});
    Circle("Cap", top, {}, 0.55f, Color(1, 0.9f, 0.2f, 1));
    top->gameObject()->SetActive(false);
    boss->weaknessUpTF = top;
    boss->damageUpCheckRange = CheckBox("Damage Up Check", body, {0, 0.5f, 0}, {2.6f, 4.6f});

    // The core underneath: a frame and a red core that slide out during a dash.
    boss->weaknessFrameHide = Node("Frame Hide", body, {0, -0.6f, 0});
    boss->weaknessFrameShow = Node("Frame Show", body, {0, -1.5f, 0});
    boss->weaknessCoreHide = Node("Core Hide", body, {0, -0.6f, 0});
    boss->weaknessCoreShow = Node("Core Show", body, {0, -1.7f, 0});
    // Frame and core both start at their hidden height, -0.6. Shown, the frame drops to -1.5 and
    // the core to -1.7, so the core ends 0.2 below its frame.
    Transform* frame = Node("Weakness Frame", body, {0, -0.6f, 0});
    Box("Frame", frame, {}, {1.4f, 0.4f}, Color(0.3f, 0.3f, 0.35f, 1));
    Transform* core = Node("Weakness Core", body, {0, -0.6f, 0});
    Circle("Core", core, {}, 0.4f, Color(1, 0.25f, 0.3f, 1));
    boss->coreVibrator = core->gameObject()->AddComponent<Vibrator>();
    boss->coreVibrator->_x = true;
    boss->weaknessFrame = frame;
    boss->weaknessCore = core;
    boss->damageDownCheckRange = CheckBox("Damage Down Check", body, {0, -1.4f, 0}, {3.4f, 1.4f});

    boss->toastInjectOutsideAnchor = Node("Toast Inject Outside", body, {0, -1.7f, 0});
    // This anchor is a child of the outside one, so its offset adds up: -1.7 + 1.4 puts it at -0.3
    // in the body's space.
    boss->toastInjectInsideAnchor =
        Node("Toast Inject Inside", boss->toastInjectOutsideAnchor.Get(), {0, 1.4f, 0});
    boss->toastEjectAnchor = Node("Toast Eject", body, {0, -1.0f, 0});

    // The paddles: hinges left and right of the bell, with their poses.
    auto paddle = [&](const char* name, float side, engine::Ref<Transform>& hinge,
                      engine::Ref<Transform>& stretch) {
        // The joint is the hinge and the blade hangs 0.6 further out, so turning the joint swings
        // the blade. For the left side that is x = -1.7 for the joint and -2.3 for the blade.
        Transform* joint = Node(name, body, {side * 1.7f, -0.4f, 0});
        Transform* blade = Node("Blade", joint, {side * 0.6f, 0, 0});
        Box("Paddle", blade, {}, {1.2f, 0.3f}, Color(1, 0.85f, 0.45f, 1));
        hinge = joint;
        stretch = blade;
    };
    paddle("Paddle Joint L", -1, boss->paddleJointL, boss->stretchPaddleL);
    paddle("Paddle Joint R", 1, boss->paddleJointR, boss->stretchPaddleR);
    auto pose = [&](const char* name, float side, float angle) {
        // A pose is an empty anchor on the body, not under the joint, so it does not turn with the
        // paddle it describes.
        Transform* anchor = Node(name, body, {side * 1.7f, -0.4f, 0});
        anchor->SetLocalEulerAngles({0, 0, angle});
        return anchor;
    };
    boss->paddleOpenAnchorL = pose("Paddle Open L", -1, 20);
    boss->paddleOpenAnchorR = pose("Paddle Open R", 1, -20);
    boss->paddleCloseAnchorL = pose("Paddle Close L", -1, -30);
    boss->paddleCloseAnchorR = pose("Paddle Close R", 1, 30);
    // Here `side` is more than a sign: 1.4 * 1.7 puts the clamped pose 2.38 out from the centre,
    // wider than the hinge's 1.7.
    boss->paddleClampedAnchorL = pose("Paddle Clamped L", -1.4f, 0);
    boss->paddleClampedAnchorR = pose("Paddle Clamped R", 1.4f, 0);
    boss->paddleDashDownAnchorL = pose("Paddle Dash Down L", -1, 60);
    boss->paddleDashDownAnchorR = pose("Paddle Dash Down R", 1, -60);
    boss->collliderLR = GameObject::Create("Paddle Sides", body);

    boss->attackHorizonRange = CheckBox("Attack Horizon Range", body, {0, -0.4f, 0}, {8, 1.2f});
    boss->attackDown1Range = CheckBox("Attack Down 1 Range", body, {0, -5, 0}, {3, 8});
    boss->attackDown2Range = CheckBox("Attack Down 2 Range", body, {0, -5, 0}, {3, 8});
    boss->attackCheckRange = CheckBox("Attack Check Range", body, {}, {2, 2});
    engine::Rectangle* mark1 = Box("Attack Mark 1", body, {0, -4, 0}, {2, 6}, Color(1, 0.2f, 0.2f, 0.25f));
    engine::Rectangle* mark2 = Box("Attack Mark 2", body, {0, -4, 0}, {2, 6}, Color(1, 0.1f, 0.4f, 0.3f));
    mark1->gameObject()->SetActive(false);
    mark2->gameObject()->SetActive(false);
    boss->attackRangeDown1Visual = mark1->gameObject();
    boss->attackRangeDown2Visual = mark2->gameObject();

    // The ranges stand beside the body, so that they stay where the spawn node put them.
    boss->moveRange = Range("Move Range", base, {0, 1, 0}, {28, 2, 1});
    boss->attackRange = Range("Attack Range", base, {0, -0.8f, 0}, {28, 6.4f, 1});
    boss->phase3MoveRange = CheckBox("Phase3 Move Range", base, {0, 1.5f, 0}, {28, 3});
    boss->phase2AttackEndRecoverAnchor = Node("Phase2 Recover", base, {0, 0, 0});
    boss->paddleWallAnchorL = Node("Paddle Wall L", base, {-17, -1, 0});
    boss->paddleWallAnchorR = Node("Paddle Wall R", base, {17, -1, 0});
    boss->headHoverAnchorR = Node("Head Hover R", base, {15, -1, 0});
    // These two groups are empty. The level's own butter paddles are gathered under groups of the
    // same names by BindPaddles in BossScenes.cpp, for the flow.
    boss->phase1Paddles = GameObject::Create("Phase1 Paddles", base);
    boss->phase2Paddles = GameObject::Create("Phase2 Paddles", base);
    boss->phase1Paddles->SetActive(false);
    boss->phase2Paddles->SetActive(false);

    // The silhouette covers the bell and the eyes. The cap, core, frame and paddles are left out,
    // and a new face part has to be added here to be included.
    look->shapes = {bell, eyeL, eyeR};
}

} // namespace

void BossJellyFishTemplate::Register() {
    engine::Template::Register(kPath, "Boss JellyFish", Build);
}
