/*
 * Builds a ride scene in code from a RollerCourse, and finds, registers and checks the ride files.
 * Build runs its stages in a fixed order: the tracks first, as the rider follows the first of them
 * and the placed objects are set by sampling them; then the rider, whose look-at object the
 * paddles share; then the objects and the canvas. The stages pass their results on through one
 * Built value. They index tracks without checks and rely on the reader having refused bad courses.
 * ScanContent collects good courses and errors side by side, CheckContent turns them into report
 * entries, and Register keeps a copy of a course for whenever its scene is built.
 */
#include "game/hub/ride/RollerScene.h"

#include "DrumelRunTime/ScaleFlicker.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Rectangle.h"
#include "engine/render/Sphere.h"
#include "engine/render/Torus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/presentation/KittySkinChanger.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/flow/screen/BlackOut.h"
#include "game/hub/PlayerSkinManagerPart.h"
#include "game/hub/minigames/frame/MiniGameCheckStart.h"
#include "game/hub/minigames/frame/MiniGameTouchHandler.h"
#include "game/hub/ride/course/FogSetter.h"
#include "game/hub/ride/course/RollerBooster.h"
#include "game/hub/ride/course/RollerBoosterEnd.h"
#include "game/hub/ride/course/RollerCamManager.h"
#include "game/hub/ride/course/RollerCamTrigger.h"
#include "game/hub/ride/course/RollerCheckPointTrigger.h"
#include "game/hub/ride/course/RollerCloudWall.h"
#include "game/hub/ride/course/RollerCloudWallVisual.h"
#include "game/hub/ride/course/RollerEnding.h"
#include "game/hub/ride/course/RollerPaddle.h"
#include "game/hub/ride/course/RollerPathBreak.h"
#include "game/hub/ride/course/RollerTrackRenderer.h"
#include "game/hub/ride/course/RollerTutorialTrigger.h"
#include "game/hub/ride/rider/RollerPlayerSplash.h"
#include "game/hub/ride/rider/RollerSFX.h"
#include "game/hub/ride/rider/RollerZuriAnimation.h"
#include "game/hub/ride/rider/RollerZuriPlayer.h"
#include "game/hub/ride/ui/RollerHealth.h"
#include "game/hub/ride/ui/RollerInGameUI.h"
#include "game/hub/ride/ui/RollerTapToStart.h"
#include "game/hub/ride/ui/RollerTutorial.h"
#include "game/services/LevelTimer.h"
#include "game/services/SlowMotion.h"
#include "game/ui/settings/MenuBuilder.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "game/ui/touch/TouchControlsPart.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Drawn before every other world shape, sorted among themselves by depth.
constexpr int kTrackOrder = -100;
// The half length of the gap a path break leaves in its track.
constexpr float kBreakGap = 3;

// `at` is in the parent's frame, so the new object moves and turns with the parent. Without a
// parent it is a world position.
GameObject* Child(const std::string& name, GameObject* parent, Vector3 at = Vector3::zero()) {
    GameObject* object = GameObject::Create(name, parent ? parent->transform() : nullptr);
    object->transform()->SetLocalPosition(at);
    return object;
}

// Works for a shape component with a `color` member. Sizes differ by shape, so the caller sets
// them through the returned pointer.
template <class Shape>
Shape* Look(GameObject* object, Color color) {
    auto* shape = object->AddComponent<Shape>();
    shape->color = color;
    return shape;
}

// A flat rectangle in the object's x and y. An object's `size.z` therefore deepens its collider
// without showing in its look.
engine::Rectangle* Box(GameObject* object, float width, float height, Color color) {
    auto* box = Look<engine::Rectangle>(object, color);
    box->width = width;
    box->height = height;
    return box;
}

// The layer belongs to the whole object, not to the collider, so one object can play only one of
// the roles obstacle, collectable or trigger. The rider's three masks are made from the same layer
// constants that callers pass here.
engine::phys3d::BoxCollider* Collider(GameObject* object, int layer, Vector3 size) {
    object->SetLayer(layer);
    auto* box = object->AddComponent<engine::phys3d::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return box;
}

// What the stages hand on: BuildTracks fills `tracks` and BuildRider the rest. Until then the
// pointers are null, so a stage that reads one must run after the stage that sets it.
struct Built {
    // In the order of the course's tracks, so that an object's `track` and `toTrack` index it
    // directly.
    std::vector<engine::Spline*> tracks;
    RollerZuriPlayer* rider = nullptr;
    RollerZuriAnimation* animation = nullptr;
    // One object shared by the rider's animation and the paddles.
    GameObject* lookAt = nullptr;
};

// Gives each authored track one spline and several drawn pieces. Pieces are equal shares of the
// percent range 0..1, and the stretches that path breaks cover are left undrawn. The spline itself
// stays whole, so sampling and following work across a gap.
void BuildTracks(const RollerCourse& course, Built& built) {
    GameObject* root = GameObject::Create("Tracks");
    for (size_t t = 0; t < course.tracks.size(); ++t) {
        const RollerCourseTrack& authored = course.tracks[t];
        GameObject* object = Child(authored.name, root);
        auto* spline = object->AddComponent<engine::Spline>();
        // The points must be in before the length is taken below, since the gaps are scaled by it.
        spline->SetPoints(authored.points);
        built.tracks.push_back(spline);
        // The gaps the path breaks leave, as clip ranges.
        const float length = std::max(spline->CalculateLength(), 1.0f);
        // A gap near an end may reach below 0 or past 1; the bounds of the pieces cut that off.
        // The length's floor of 1 keeps the division from meeting zero. On a track of length 300 a
        // break at 0.5 gives 3 / 300 = 0.01 to each side, so 0.49 to 0.51.
        std::vector<std::pair<double, double>> gaps;
        for (const RollerCourseObject& object2 : course.objects)
            if (object2.kind == RollerCourseKind::PathBreak && object2.track == static_cast<int>(t))
                gaps.push_back({object2.percent - kBreakGap / length, object2.percent + kBreakGap / length});
        // The walk below only moves forward, so an earlier gap met after a later one would be
        // skipped and drawn over. The gaps of one track are equally wide, so sorting by start
        // sorts the ends too, and overlapping gaps merge.
        std::sort(gaps.begin(), gaps.end());
        // The track drawn in `segmentCount` pieces, so that each piece sorts by its own depth.
        for (int piece = 0; piece < course.segmentCount; ++piece) {
            // Where the undrawn rest of this piece begins; it moves past each gap. The cast avoids
            // an integer division, which would give 0 for every piece.
            double from = static_cast<double>(piece) / course.segmentCount;
            // The same division gives the next piece its start, so neighbours meet without a seam,
            // and the last piece ends at exactly 1.
            const double to = static_cast<double>(piece + 1) / course.segmentCount;
            const auto draw = [&](double a, double b) {
                // An empty range makes no object, so the walk below can call this without testing,
                // and a piece wholly inside a gap leaves nothing.
                if (b <= a)
                    return;
                // A piece split by a gap yields two objects of the same name, so the name does not
                // identify one.
                GameObject* look = Child(fmt::format("{} {}", authored.name, piece), object);
                // Placed at the middle of its own range instead of the track's origin, so that
                // pieces sharing one sorting order still differ in depth.
                look->transform()->SetPosition(spline->EvaluatePosition((a + b) / 2));
                auto* renderer = look->AddComponent<RollerTrackRenderer>();
                renderer->spline = spline;
                renderer->sortingOrder = kTrackOrder;
                renderer->SetClipRange(a, b);
            };
            // With four pieces and the gap 0.49 to 0.51, piece 1 (0.25 to 0.5) draws 0.25 to 0.49
            // and `from` becomes 0.5, which leaves nothing over. Piece 2 (0.5 to 0.75) draws
            // nothing before the gap, then 0.51 to 0.75.
            for (const auto& gap : gaps) {
                // A gap that only touches a bound of the piece counts as outside it.
                if (gap.second <= from || gap.first >= to)
                    continue;
                // If the gap began before `from`, the maximum makes this range empty instead of
                // reversed.
                draw(from, std::max(from, gap.first));
                // Held at the piece's end, so that a gap running on into the next piece leaves an
                // empty rest here.
                from = std::min(to, gap.second);
            }
            // The rest after the last gap, or the whole piece when no gap touches it.
            draw(from, to);
        }
    }
}

// Samples the object's track at its percent and turns the offset into the track's frame before
// adding it. Where the track passes (10, 0, 0) level and heading along +x, an offset of (0, 0, 3)
// gives (13, 0, 0). The rotation goes out too, so that the caller can face the object along the
// travel. The track index must be valid.
Vector3 PlaceOf(const Built& built, const RollerCourseObject& object, engine::Quaternion& rotation) {
    const engine::SplineSample sample =
        built.tracks[static_cast<size_t>(object.track)]->Evaluate(object.percent);
    rotation = sample.rotation;
    return sample.position + sample.rotation * object.offset;
}

// The worm hole ahead of the rider, which travels with it until the ending stops it: a dark disc with
// a glowing rim, swelled by the ending's presses and opened fully by the launch; above it a star and
// the way out to it, a band rising from the hole to the star once the hole has closed.
void BuildWormHole(GameObject* root, RollerZuriAnimation& animation) {
    GameObject* hole = Child("Worm Hole", root, {0, 2, 30});
    GameObject* core = Child("Core", hole);
    Look<engine::Disc>(core, Color(0.12f, 0.05f, 0.25f, 1))->radius = 6;
    GameObject* rim = Child("Rim", hole);
    auto* rimLook = Look<engine::Torus>(rim, Color(0.7f, 0.45f, 1, 1));
    rimLook->radius = 6;
    rimLook->thickness = 0.6f;
    // Core and rim hang under the hole, so this one scale sizes both; their radius of 6 is the
    // size at scale 1.
    hole->transform()->SetLocalScale(Vector3::zero());
    hole->SetActive(false);
    animation.wormHoleTF = hole->transform();
    animation.wormHoleScaleMax = 1;

    GameObject* path = Child("Way Out", root);
    auto* spline = path->AddComponent<engine::Spline>();
    auto* band = path->AddComponent<RollerTrackRenderer>();
    band->spline = spline;
    band->width = 1.6f;
    band->color = Color(0.75f, 0.6f, 1, 1);
    band->railColor = Color(1, 0.95f, 0.6f, 1);
    // An empty range, so the band has no length to show until a range is set. Its spline is given
    // no points here either.
    band->SetClipRange(0, 0);
    path->SetActive(false);
    animation.pathGenerator = band;
    animation.pathGeneratorClipLength = 0.35f;

    GameObject* star = Child("Star", root, {0, 10, 36});
    Look<engine::Sphere>(star, Color(1, 0.92f, 0.35f, 1))->radius = 2.5f;
    star->SetActive(false);
    animation.starNode = star->transform();
    // At the star's starting place but a separate child of the root, so it keeps its place if the
    // star is moved or scaled. Moving the star in the layout means changing both positions.
    animation.lookTargetEndPose = Child("Look End", root, {0, 10, 36})->transform();
}

// Builds one root that carries the follower, sounds, animation and rider, with the playing figure
// and the intro figure as separate halves below it. Cameras, worm hole and launcher hang under the
// same root and so travel with it. The components are joined by pointers at the end, once the
// objects they need exist.
void BuildRider(const RollerCourse& course, Built& built) {
    GameObject* root = GameObject::Create("Roller Zuri");
    auto* follower = root->AddComponent<engine::SplineFollower>();
    // Needs at least one track; the first is the main one, where the ride starts.
    follower->spline = built.tracks.front();
    // The follower waits at the start of the track until following is switched on.
    follower->follow = false;
    follower->SetPercent(0);

    GameObject* inGame = Child("In Game Player", root);
    GameObject* zuri = Child("zuriTF", inGame);
    // Nested nodes, one for each kind of change: turning, stretching and blinking each have their
    // own transform, so they combine without overwriting one another.
    GameObject* rotation = Child("Visual Rotation", zuri);
    GameObject* stretch = Child("Stretch", rotation);
    GameObject* blink = Child("Blink", stretch);
    GameObject* board = Child("Board", blink, {0, 0.15f, 0});
    Box(board, 1.8f, 0.3f, Color(0.95f, 0.78f, 0.45f, 1));
    // The chosen skin's cat model replaces the stand-in shapes; a skin without a model keeps them.
    GameObject* skin = Child("Kitty Skin", blink, {0, 0.5f, 0});
    auto* changer = skin->AddComponent<KittySkinChanger>();
    changer->clearChildrenOnChange = true;
    // Under the skin object, so that clearing its children removes these shapes. The board and the
    // back toast hang beside it under Blink and stay.
    GameObject* cat = Child("Kitty", skin, {0, 0.4f, 0});
    Look<engine::Sphere>(cat, Color(0.98f, 0.6f, 0.25f, 1))->radius = 0.55f;
    GameObject* head = Child("Head", cat, {0, 0.65f, 0});
    Look<engine::Sphere>(head, Color(1, 0.7f, 0.35f, 1))->radius = 0.38f;
    GameObject* back = Child("Back Toast", blink, {0, 1.0f, -0.1f});
    Box(back, 0.8f, 0.8f, Color(0.95f, 0.78f, 0.45f, 1));
    back->SetActive(false);
    // Blink holds the board, cat, back toast and spray, but not the hit boxes, which sit on zuriTF
    // and toastTF. Scaling it to 0 thus leaves the colliders' size alone.
    auto* flicker = blink->AddComponent<ScaleFlicker>();
    flicker->mainRenderer = blink->transform();
    flicker->targetScale = 0;
    flicker->duration = 0.1f;
    flicker->times = 5;

    // The spray behind the board, flat on the track.
    GameObject* spray = Child("Splash", blink, {0, 0.04f, -1.1f});
    spray->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* sprayLook = Look<engine::Disc>(spray, Color(0.85f, 0.95f, 1, 0.6f));
    sprayLook->radius = 0.7f;
    sprayLook->sortingOrder = kTrackOrder + 2;
    // Hidden until the rider first surfs.
    sprayLook->SetEnabled(false);
    auto* splash = spray->AddComponent<RollerPlayerSplash>();
    splash->mainMesh = sprayLook;
    // A new material for this spray alone. The disc and the splash hold the same one, so a change
    // made through the splash shows on the disc and on no other shape.
    splash->material = std::make_shared<engine::Material>();
    sprayLook->SetSharedMaterial(splash->material);

    // Beside zuriTF, not below it, so cat and toast can move apart, each with its own collider.
    GameObject* toast = Child("toastTF", inGame, {0, 0.5f, 0});
    GameObject* toastSpin = Child("Toast Rotation", toast);
    GameObject* thrown = Child("Thrown Toast", toastSpin);
    Box(thrown, 0.9f, 0.9f, Color(0.95f, 0.78f, 0.45f, 1));
    thrown->SetActive(false);

    GameObject* shadow = Child("Shadow", inGame, {0, 0.02f, 0});
    shadow->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* shadowLook = Look<engine::Disc>(shadow, Color(0, 0, 0, 0.3f));
    shadowLook->radius = 0.8f;
    // On the track, under everything standing on it.
    shadowLook->sortingOrder = kTrackOrder + 1;

    GameObject* intro = Child("Intro Player", root);
    // Stands higher than the playing cat, whose offsets add up to 0.5 + 0.4 = 0.9. The intro toast
    // has the board's height and size.
    GameObject* introCat = Child("Intro Kitty", intro, {0, 1.8f, 0});
    Look<engine::Sphere>(introCat, Color(0.98f, 0.6f, 0.25f, 1))->radius = 0.55f;
    GameObject* introToast = Child("Intro Toast", intro, {0, 0.15f, 0});
    Box(introToast, 1.8f, 0.3f, Color(0.95f, 0.78f, 0.45f, 1));
    intro->SetActive(false);

    GameObject* speed = Child("Speed Lines", root, {0, 1, 2});
    auto* lines = speed->AddComponent<engine::ParticleSystem>();
    lines->playOnAwake = false;
    lines->startColor = Color(1, 1, 1, 0.5f);
    lines->shapeScale = Vector3(3, 2, 1);

    // Made before the animation and the paddles are set up, as both take its transform.
    built.lookAt = Child("Look At", root);

    // The ending's launcher: a ramp that rises from under the track with the rider's last jump and
    // stays under it, so it travels with the rider until the rider stops.
    GameObject* launcher = Child("Launcher", root);
    GameObject* ramp = Child("Ramp", launcher, {0, 0.1f, 0});
    Box(ramp, 3.2f, 0.6f, Color(0.45f, 0.4f, 0.55f, 1));
    // A ring flat on the ramp behind the rider, clear of the cat seen from behind.
    GameObject* nozzle = Child("Nozzle", launcher, {0, 0.4f, -1.4f});
    nozzle->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* nozzleLook = Look<engine::Torus>(nozzle, Color(1, 0.55f, 0.2f, 1));
    nozzleLook->radius = 0.9f;
    nozzleLook->thickness = 0.25f;
    launcher->SetActive(false);

    auto* sfx = root->AddComponent<RollerSFX>();
    sfx->zuriJump = "Play_sfx_zuri_jump";
    sfx->collect1 = "Play_sfx_collect";
    sfx->hurt = "Play_sfx_zuri_hurt";
    auto* animation = root->AddComponent<RollerZuriAnimation>();
    animation->sfx = sfx;
    animation->zuriTF = zuri->transform();
    animation->toastTF = toast->transform();
    animation->stretchTF = stretch->transform();
    animation->visualRotationTF = rotation->transform();
    animation->toastRotationTF = toastSpin->transform();
    animation->zuriVisualTF = skin->transform();
    // Running, the cat stands on the track in place of the board; spinning, it turns about its middle.
    animation->runAnimatonOffset = Vector3(0, 0.05f, 0);
    animation->spinAnimatonOffset = Vector3(0, -0.4f, 0);
    animation->splash = splash;
    animation->introKittyTF = introCat->transform();
    animation->introToastTF = introToast->transform();
    animation->surfToast = board;
    animation->backToast = back;
    animation->playerToast = thrown;
    animation->shadowDisc = shadow;
    animation->inGamePlayerGO = inGame;
    animation->introPlayerGO = intro;
    animation->lookAtTF = built.lookAt->transform();
    animation->launcherTF = launcher->transform();
    BuildWormHole(root, *animation);
    animation->immuteFlicker = flicker;
    animation->speedPS = lines;

    auto* rider = root->AddComponent<RollerZuriPlayer>();
    rider->zuriTF = zuri->transform();
    rider->toastTF = toast->transform();
    rider->zuriAnimation = animation;
    rider->splineFollower = follower;
    auto* catBox = zuri->AddComponent<engine::phys3d::BoxCollider>();
    // The centre is at half the height, so the box stands on zuriTF's origin and reaches from 0 to
    // 1.6 above it.
    catBox->size = Vector3(1, 1.6f, 1);
    catBox->center = Vector3(0, 0.8f, 0);
    catBox->isTrigger = true;
    auto* toastBox = toast->AddComponent<engine::phys3d::BoxCollider>();
    // Centred on toastTF, which starts 0.5 up, so this box reaches from 0.05 to 0.95 at the start.
    toastBox->size = Vector3(0.9f, 0.9f, 0.9f);
    toastBox->isTrigger = true;
    rider->zuriCollider = catBox;
    rider->toastCollider = toastBox;
    // The layers BuildObjects gives its colliders. Moving a kind of object to another layer there
    // changes which of these masks finds it.
    rider->obstacleLayer = engine::LayerMask::Of(RollerScene::kObstacleLayer);
    rider->collectLayer = engine::LayerMask::Of(RollerScene::kCollectLayer);
    rider->triggerLayer = engine::LayerMask::Of(RollerScene::kTriggerLayer);
    rider->normalSpeed = course.normalSpeed;
    rider->boostSpeed = course.boostSpeed;
    rider->playIntroOnAwake = course.playIntroOnAwake;
    rider->finishReason = course.finishReason;
    rider->endReason = course.endReason;
    // The animation and the rider point at each other; this half of the link has to wait until the
    // rider exists.
    animation->player = rider;
    built.rider = rider;
    built.animation = animation;

    GameObject* cameras = GameObject::Create("Roller Cameras");
    auto* manager = cameras->AddComponent<RollerCamManager>();
    for (size_t i = 0; i < course.cameras.size(); ++i) {
        const RollerCourseCamera& authored = course.cameras[i];
        // The cameras hang under the rider's root, so the offset and pitch hold in its travel
        // frame. Names count from 1, as the course's camera numbers do, while the manager's list
        // starts at 0.
        GameObject* eye = Child(fmt::format("Cam {}", i + 1), root, authored.offset);
        eye->transform()->SetLocalRotation(engine::Quaternion::Euler(authored.pitch, 0, 0));
        eye->tag = "MainCamera";
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->orthographic = false;
        camera->fieldOfView = authored.fieldOfView;
        camera->nearClipPlane = 0.3f;
        // Half as far again as the fog's end, but at least 200: a fog end of 300 gives 450, and
        // one of 100 gives 200 instead of 150.
        camera->farClipPlane = std::max(course.fogEnd * 1.5f, 200.0f);
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        // The fog's colour, so that shapes fading out in the distance blend into the background.
        camera->backgroundColor = course.fogColor;
        manager->cams.emplace_back(eye);
        // The ending camera's number counts from 1. A course with fewer cameras leaves
        // `endingCamera` unset here.
        if (static_cast<int>(i) + 1 == RollerZuriPlayer::kEndingCam)
            animation->endingCamera = camera;
        // The ride's own first camera until its first camera event.
        eye->SetActive(i == 0);
    }
}

// Places the course's objects, turned along their tracks, and gives each the collider, look and
// component of its kind. Needs the tracks to place them and the rider's look-at object for the
// paddles.
void BuildObjects(const RollerCourse& course, Built& built) {
    GameObject* root = GameObject::Create("Course");
    int number = 0;
    for (const RollerCourseObject& authored : course.objects) {
        engine::Quaternion rotation;
        const Vector3 at = PlaceOf(built, authored, rotation);
        const char* kind = EnumInfoOf(authored.kind).NameOf(static_cast<int32_t>(authored.kind)).data();
        // The counter runs on across kinds: an obstacle followed by a collectable gives "Obstacle
        // 1" and "Collectable 2".
        GameObject* object = Child(fmt::format("{} {}", kind, ++number), root);
        object->transform()->SetPosition(at);
        object->transform()->SetRotation(rotation);
        switch (authored.kind) {
        case RollerCourseKind::Obstacle:
            Collider(object, RollerScene::kObstacleLayer, authored.size);
            Box(object, authored.size.x, authored.size.y, Color(0.85f, 0.22f, 0.25f, 1));
            break;
        case RollerCourseKind::Collectable: {
            Collider(object, RollerScene::kCollectLayer, authored.size);
            auto* ring = Look<engine::Torus>(object, Color(1, 0.85f, 0.2f, 1));
            // The ring follows the width alone; the other two sizes change only the collider. A
            // width of 1 gives a radius of 0.4 and a thickness of 0.12.
            ring->radius = authored.size.x * 0.4f;
            ring->thickness = authored.size.x * 0.12f;
            break;
        }
        case RollerCourseKind::CamTrigger: {
            auto* trigger = object->AddComponent<RollerCamTrigger>();
            // Passed on as the file has it, counting from 1.
            trigger->index = authored.camera;
            trigger->mainCollider = Collider(object, RollerScene::kTriggerLayer, authored.size);
            break;
        }
        case RollerCourseKind::CheckPoint:
            Collider(object, RollerScene::kTriggerLayer, authored.size);
            object->AddComponent<RollerCheckPointTrigger>();
            break;
        case RollerCourseKind::Tutorial:
            Collider(object, RollerScene::kTriggerLayer, authored.size);
            object->AddComponent<RollerTutorialTrigger>()->tutorialKey = authored.tutorialKey;
            break;
        case RollerCourseKind::Booster: {
            auto* booster = object->AddComponent<RollerBooster>();
            booster->mainCollider = Collider(object, RollerScene::kTriggerLayer, authored.size);
            auto* ring = Look<engine::Torus>(object, Color(0.3f, 0.6f, 1, 1));
            // Wider than the trigger: at a width of 4 the ring's radius is 2.4, while the trigger
            // reaches 2 to each side. The glow's radius of 2 matches the trigger.
            ring->radius = authored.size.x * 0.6f;
            ring->thickness = 0.3f;
            GameObject* anchor = Child("Anchor", object, {0, 0, 0});
            booster->anchor = anchor->transform();
            GameObject* glow = Child("Booster Glow", object);
            Look<engine::Disc>(glow, Color(0.5f, 0.8f, 1, 0.5f))->radius = authored.size.x * 0.5f;
            glow->SetActive(false);
            // This field takes the glow disc here, not a camera.
            booster->boosterCam = glow;
            break;
        }
        case RollerCourseKind::BoosterEnd: {
            auto* end = object->AddComponent<RollerBoosterEnd>();
            end->speed = authored.speed;
            end->mainCollider = Collider(object, RollerScene::kTriggerLayer, authored.size);
            break;
        }
        case RollerCourseKind::Paddle: {
            auto* paddle = object->AddComponent<RollerPaddle>();
            paddle->mainCollider = Collider(object, RollerScene::kTriggerLayer, authored.size);
            // `toTrack` is -1 unless the course sets it, so this index relies on the reader
            // refusing a paddle without a known track.
            engine::Spline* to = built.tracks[static_cast<size_t>(authored.toTrack)];
            paddle->newCPU = to;
            GameObject* target = Child("Target", object);
            // The start of the landing track, set as a world position after the paddle itself is
            // placed; otherwise placing the parent would carry the target away.
            target->transform()->SetPosition(to->EvaluatePosition(0));
            paddle->targetTF = target->transform();
            paddle->bounceHeight = authored.flightHeight;
            paddle->switchEndCamIndex = authored.switchEndCamIndex;
            paddle->lookAtTF = built.lookAt->transform();
            GameObject* visual = Child("Paddle Visual", object);
            Box(visual, authored.size.x, 0.4f, Color(0.3f, 0.8f, 0.4f, 1));
            paddle->paddleVisualTF = visual->transform();
            break;
        }
        case RollerCourseKind::PathBreak:
            // Just the trigger. The hole in the drawn track comes from BuildTracks and follows the
            // percent alone, so this object's offset and size do not move or widen it.
            Collider(object, RollerScene::kTriggerLayer, authored.size);
            object->AddComponent<RollerPathBreak>();
            break;
        case RollerCourseKind::CloudWall: {
            // Collider and look sit on a child and the component on the parent, so the wall can be
            // switched off as one without switching off the component.
            GameObject* wall = Child("Wall", object);
            Collider(wall, RollerScene::kObstacleLayer, authored.size);
            Box(wall, authored.size.x, authored.size.y, Color(0.92f, 0.95f, 1, 0.75f));
            object->AddComponent<RollerCloudWall>()->wallGo = wall;
            break;
        }
        case RollerCourseKind::Ending: {
            Collider(object, RollerScene::kTriggerLayer, authored.size);
            auto* ending = object->AddComponent<RollerEnding>();
            // Two units further along the travel than the trigger, as the object is already turned
            // with the track.
            GameObject* pad = Child("Jump Pad", object, {0, 0.2f, 2});
            Box(pad, 3, 0.4f, Color(0.95f, 0.5f, 0.8f, 1));
            ending->jumpPad = pad->transform();
            break;
        }
        }
    }
}

void BuildTutorial(GameObject* canvas) {
    using namespace MenuBuilder;
    GameObject* prompt = Node(canvas, "Tutorial");
    // Under the health icons, clear of the touch buttons at the bottom.
    Place(prompt, {0.5f, 1}, {0, -120}, {660, 80});
    auto* group = prompt->AddComponent<engine::ui::CanvasGroup>();
    // Invisible at first but active, so the prompt is shown by raising the group's alpha.
    group->alpha = 0;
    prompt->AddComponent<engine::ui::Image>()->color = Color(kPanel.r, kPanel.g, kPanel.b, 0.8f);
    auto* tutorial = prompt->AddComponent<RollerTutorial>();
    tutorial->tutorialCanvasGroup = group;
    tutorial->promptLabel = Label(prompt, "Text", {0, 0}, {640, 72}, engine::TextAnchor::MiddleCenter, 22);
}

// Builds the pause menu: a dimming background and a side panel with five entries that call
// RollerInGameUI. It is built complete and then switched off.
void BuildMenu(GameObject* canvas) {
    using namespace MenuBuilder;
    GameObject* root = Node(canvas, "Ride Menu");
    Stretch(root);
    // On the root, not on the Menu node, which is switched off at the end; the component stays on
    // an active object.
    auto* ui = root->AddComponent<RollerInGameUI>();
    GameObject* menu = Node(root, "Menu");
    Stretch(menu);
    GameObject* background = Node(menu, "Background");
    Stretch(background);
    background->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.35f);
    auto* bg = background->AddComponent<engine::ui::CanvasGroup>();
    bg->alpha = 0;
    GameObject* hidden = Anchor(menu, "Side Panel Start", {-900, 0});
    GameObject* shown = Anchor(menu, "Side Panel End", {-420, 0});
    GameObject* panel = Node(menu, "Side Panel");
    // Starts at the same -900 as the "Side Panel Start" anchor; the end anchor lies 480 further
    // right. A change to one start value needs the other.
    Place(panel, {0.5f, 0.5f}, {-900, 0}, {420, 350});
    panel->AddComponent<engine::ui::Image>()->color = kPanel;
    GameObject* entries = Node(panel, "Entries");
    // Five entries of 54 and four gaps of 8 take 302 of the 310 height, so a sixth needs a taller
    // box and panel.
    Place(entries, {0.5f, 0.5f}, {0, 0}, {380, 310});
    auto* layout = entries->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    // Makes one entry and ties its click to a method of `ui`. The layout does not control heights,
    // so the entry keeps its own 54, which the layout element repeats.
    auto entry = [&](const char* name, const char* term, void (RollerInGameUI::*call)()) {
        SEButton* button = Entry(entries, name, term, {0, 0}, {360, 54});
        button->gameObject()->AddComponent<engine::ui::LayoutElement>()->preferredHeight = 54;
        OnClick(button, ui, call);
        return button;
    };
    SEButton* resume = entry("Continue", "ride menu/continue", &RollerInGameUI::Continue);
    entry("Restart", "ride menu/restart", &RollerInGameUI::RestartGame);
    entry("Map", "ride menu/map", &RollerInGameUI::BackToMap);
    entry("Title", "ride menu/title", &RollerInGameUI::GotoMainMenu);
    entry("Skip", "ride menu/skip", &RollerInGameUI::SkipLevel);
    ui->menuGO = menu;
    ui->firstMenuGO = resume->gameObject();
    ui->bgGroup = bg;
    ui->sidePanelTF = panel->GetComponent<engine::ui::RectTransform>();
    ui->sidePanelStart = hidden->GetComponent<engine::ui::RectTransform>();
    ui->sidePanelEnd = shown->GetComponent<engine::ui::RectTransform>();
    ui->menuNode = entries->transform();
    // Up and down lead round the five entries.
    entries->AddComponent<MenuOrderUpdater>()->Refresh();
    menu->SetActive(false);
}

// Builds the canvas with health icons, prompt, menu, black-out and touch controls, then a separate
// "Ride Frame" object for the parts without a look of their own.
void BuildCanvas(const RollerCourse& course, Built& built) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    (void)engine::ui::EventSystem::Get();
    GameObject* icons = GameObject::Create("Health", canvas->transform());
    auto* health = icons->AddComponent<RollerHealth>();
    health->maxHealth = course.health;
    health->currentHealth = course.health;
    for (int i = 0; i < course.health; ++i) {
        GameObject* icon = GameObject::Create(fmt::format("Health {}", i + 1), icons->transform());
        auto* rect = icon->AddComponent<engine::ui::RectTransform>();
        // At the top's middle, clear of the touch layer's corner buttons.
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {44, 44};
        // Centres the row for any count at a spacing of 56: three icons stand at -56, 0 and 56,
        // four at -84, -28, 28 and 84. Icons are 44 wide, so 12 stays free between them. Their
        // lower edge is 24 + 44 = 68 below the top.
        rect->anchoredPosition = {
            56.0f * (static_cast<float>(i) - (static_cast<float>(course.health) - 1) / 2), -24};
        icon->AddComponent<engine::ui::Image>()->color = Color(0.95f, 0.3f, 0.35f, 1);
        // Added from left to right, so the list's order is the order on screen.
        health->healthGOs.emplace_back(icon);
    }
    BuildTutorial(canvas);
    BuildMenu(canvas);
    BlackOut::Build(canvas);
    TouchControlsPart::Built touch = TouchControlsPart::Build(canvas);
    GameObject* frame = GameObject::Create("Ride Frame");
    auto* handler = frame->AddComponent<MiniGameTouchHandler>();
    if (touch.handler)
        handler->touchControllerGO = touch.handler->touchControllerGO;
    // The same flag is given to the rider, so a ride either plays its intro by itself or gets the
    // parts that wait for a tap.
    if (!course.playIntroOnAwake) {
        frame->AddComponent<MiniGameCheckStart>();
        frame->AddComponent<RollerTapToStart>();
    }
    frame->AddComponent<LevelTimer>();
    // Takes the values only; Build applies them once all stages are done.
    auto* fog = frame->AddComponent<FogSetter>();
    fog->fogColor = course.fogColor;
    fog->fogDensity = course.fogDensity;
    fog->fogStart = course.fogStart;
    fog->fogEnd = course.fogEnd;
    (void)built;
}

} // namespace

// Builds the whole ride and returns its rider. The builder made by Register ignores the result.
RollerZuriPlayer* RollerScene::Build(engine::Scene& scene, const RollerCourse& course) {
    (void)scene;
    // Before the rider, whose cat skin changer wakes with the slot's skin.
    PlayerSkinManagerPart::Build();
    auto* input = GameObject::Create("Player Input")->AddComponent<ZuriInputManager>();
    // The menu's time pause is the time-scale arbiter's: a ride scene has one.
    if (!SlowMotion::instance) {
        // Only a newly made arbiter gets this input; one that already exists keeps its own.
        auto* arbiter = GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        arbiter->input = input;
    }
    Built built;
    // The order matters: BuildRider reads the first track, and BuildObjects reads the tracks and
    // the look-at object.
    BuildTracks(course, built);
    BuildRider(course, built);
    BuildObjects(course, built);
    BuildCanvas(course, built);
    if (FogSetter* fog = GameObject::FindObjectOfType<FogSetter>())
        fog->SetFog();
    return built.rider;
}

// Reads the ride files into courses, errors and warnings. A bad file costs only its own course,
// and the others are still read.
RollerScene::Scan RollerScene::ScanContent() {
    Scan scan;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    // Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(RollerCourse::Folder(), ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is not specified. Sorting keeps the reports steady and settles which of two
    // files with the same scene name wins.
    std::sort(files.begin(), files.end());
    std::set<std::string> taken;
    for (const std::filesystem::path& file : files) {
        std::string error;
        auto course = RollerCourse::ReadFile(file, error, scan.warnings);
        if (!course) {
            scan.errors.push_back(error);
            continue;
        }
        // The first file in path order keeps the name: if a.json and b.json name the same scene,
        // a.json is kept and b.json reported. A file that failed to read never gets here, so it
        // does not claim a name.
        if (!taken.insert(course->scene).second) {
            scan.errors.push_back(
                fmt::format("{}: scene: \"{}\" repeats a ride's name", file.string(), course->scene));
            continue;
        }
        scan.courses.push_back(std::move(*course));
    }
    return scan;
}

void RollerScene::Register(const RollerCourse& course) {
    // The builder captures the course by value, as it may run long after the caller's course is
    // gone, and more than once.
    engine::SceneManager::Register(course.scene, LevelSceneTable::kMiniGameFolder,
                                   [course](engine::Scene& scene) { Build(scene, course); });
}

void RollerScene::RegisterChecks() {
    // Nothing is read here; the scan happens when the check runs.
    engine::ContentCheck::Register("rides", [](engine::ContentReport& report) { CheckContent(report); });
}

// Scans the folder afresh and splits each error into file, field and reason for the report.
void RollerScene::CheckContent(engine::ContentReport& report) {
    const Scan scan = ScanContent();
    for (const std::string& error : scan.errors) {
        // "FILE: FIELD: reason" from the reader.
        const size_t first = error.find(": ");
        // Without a first separator the second search is skipped, as adding 2 to npos would wrap
        // round and search from near the start. The separator includes the space, so the colon of
        // a drive letter does not split the path.
        const size_t second = first == std::string::npos ? first : error.find(": ", first + 2);
        // A message without both separators is reported whole, so that nothing is lost.
        if (second == std::string::npos) {
            report.AddProblem(error, "(file)", "unreadable");
            continue;
        }
        // For "rides/a.json: tracks: none" the separators are at 12 and 20: the file is the first
        // 12 characters, the field the 20 - 12 - 2 = 6 from 14, and the reason starts at 22.
        report.AddProblem(error.substr(0, first), error.substr(first + 2, second - first - 2),
                          error.substr(second + 2));
    }
    for (const std::string& warning : scan.warnings)
        report.AddNote(warning);
    // Counts only courses that were read and kept, so with two files one bad one brings both its
    // own error and this one. A missing folder is reported here too.
    if (scan.courses.size() < 2)
        report.AddProblem(RollerCourse::Folder().string(), "(folder)", "fewer than the two rides");
}
