/*
 * Assembles a tube unit as a template and keeps its parts in step with the path and the chosen
 * style. RegisterTemplate hangs one spline under the tube mesh, the hidden cat body, its two
 * markers and the two mouths, and links them to each other. Later, UpdateSpline refreshes the
 * pattern, mesh and mouths when the tiles change, SetToggleStateData recolours the core, and
 * ResetState puts the cat away.
 */
#include "game/gadgets/tubes/TubeUnit.h"

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/UnitDefault.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"
#include "game/gadgets/tubes/TubeEntrance.h"
#include "game/gadgets/tubes/TubeEntranceUnit.h"
#include "game/gadgets/tubes/TubeKitty.h"
#include "game/gadgets/tubes/TubeKittyRenderer.h"

#include <algorithm>

namespace {

constexpr engine::Color kTubeGrey{0.62f, 0.64f, 0.68f, 1};
constexpr engine::Color kTubeCore{0.18f, 0.19f, 0.22f, 1};
constexpr engine::Color kTubeCoreB{0.35f, 0.3f, 0.45f, 1};
constexpr engine::Color kCatOrange{0.95f, 0.55f, 0.2f, 1};
// Indexed by head style in BuildEnd, whose loop runs to 2, so a further colour needs that bound
// raised as well. The order matches the menu's "Plain" and "Blue".
constexpr engine::Color kMouthColors[] = {{0.75f, 0.77f, 0.8f, 1}, {0.55f, 0.75f, 0.95f, 1}};
constexpr float kTubeWidth = 1.6f;
// Half of kTubeWidth, which leaves 0.4 of the tube visible on each side of the cat.
constexpr float kBodyWidth = 0.8f;

// One head style: a ring with an arrow pointing into the tube.
engine::GameObject* MouthLook(engine::Transform& parent, const char* name, engine::Color color) {
    engine::GameObject* style = engine::GameObject::Create(name, &parent);
    auto* ring = style->AddComponent<engine::Disc>();
    ring->type = engine::DiscType::Ring;
    // Half of kTubeWidth: 1.6 / 2.
    ring->radius = 0.8f;
    ring->thickness = 0.15f;
    ring->color = color;
    engine::GameObject* arrow = engine::GameObject::Create("Arrow", style->transform());
    auto* line = arrow->AddComponent<engine::Line>();
    line->start = {0.5f, 0, 0};
    line->end = {-0.4f, 0, 0};
    line->thickness = 0.12f;
    line->color = color;
    return style;
}

// Builds one mouth at the given fraction of the spline, 0 for its start and 1 for its end. The
// positioner, the trigger box and the entrance share one object, while the looks hang under a
// separate "Visual" child that the entrance holds as visualTF.
TubeEntranceUnit* BuildEnd(TubeUnit& unit, engine::Spline* spline, TubeKitty* body, const char* name,
                           double percent) {
    engine::GameObject* object = engine::GameObject::Create(name, unit.transform());
    object->SetLayer(engine::phys2d::PhysicsLayers::Tube);
    auto* end = object->AddComponent<TubeEntranceUnit>();
    end->type = UnitType::SplineHead;
    end->dontSave = true;
    auto* positioner = object->AddComponent<engine::SplinePositioner>();
    positioner->spline = spline;
    positioner->percent = percent;
    end->positioner = positioner;
    auto* collider = object->AddComponent<engine::phys2d::BoxCollider2D>();
    collider->SetSize({kTubeWidth, kTubeWidth});
    collider->SetIsTrigger(true);
    auto* mouth = object->AddComponent<TubeEntrance>();
    mouth->tubeKitty = body;
    engine::GameObject* visual = engine::GameObject::Create("Visual", object->transform());
    mouth->visualTF = visual->transform();
    for (int style = 0; style < 2; ++style)
        end->visuals.emplace_back(
            MouthLook(*visual->transform(), style == 0 ? "Style 0" : "Style 1", kMouthColors[style]));
    // Comes after the loop so that both looks are in the list when the first is chosen.
    end->SetHeadStyle(0);
    end->tubeEntrances.emplace_back(mouth);
    return end;
}

// Makes one end marker of the cat body: a positioner on the outer object and the drawn dot on a
// child. TubeKittyRenderer moves the outer object and resets its rotation, and the dot follows
// with its own offset intact.
engine::SplinePositioner* Marker(engine::Transform& parent, const char* name, engine::Spline* spline,
                                 float radius) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    auto* place = object->AddComponent<engine::SplinePositioner>();
    place->spline = spline;
    engine::GameObject* dot = engine::GameObject::Create("Dot", object->transform());
    // Twice the -0.01 given to "Kitty Body", so the dots and the body strip do not share a depth.
    dot->transform()->SetLocalPosition({0, 0, -0.02f});
    auto* disc = dot->AddComponent<engine::Disc>();
    disc->radius = radius;
    disc->color = kCatOrange;
    // Stays hidden until TubeKittyRenderer::Enable switches the markers on through SetHeadAndButt.
    object->SetActive(false);
    return place;
}

} // namespace

// Four repeats per tile up to the cap: 10 tiles give 40, 50 give 200, and 60 would give 240 but
// stay at 200. The minimum is taken in std::size_t, before the cast, so a large count is cut down
// before it has to fit an int.
int TubeUnit::MeshRepeats(std::size_t tiles) {
    return static_cast<int>(std::min<std::size_t>(tiles * meshCountPerUnit, meshMaxCount));
}

// The repeat count is refreshed on every call, with absent tiles counting as 0, while the mesh and
// the mouths are redone only when rebuildThisFrame is set. The base class runs first so that the
// steps here work on its result.
void TubeUnit::UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) {
    SplineBaseUnit::UpdateSpline(tiles);
    if (engine::SplineMeshRenderer* drawn = tubeRenderer.Get())
        drawn->repeat = MeshRepeats(tiles ? tiles->size() : 0);
    if (!rebuildThisFrame)
        return;
    if (engine::SplineMesh* mesh = splineMesh.Get())
        mesh->Rebuild();
    // The cast gives null for an empty reference or another kind of head, and such an end is
    // skipped.
    for (const auto& end : headUnits)
        if (auto* head = dynamic_cast<TubeEntranceUnit*>(end.Get()))
            head->Place();
}

// Handles the body style here and leaves the other keys, head and tail styles among them, to the
// base class. Index 0 is the dark core and any other index the violet one, in the order of the
// menu's options.
void TubeUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == BODY_STYLE) {
        if (engine::SplineMeshRenderer* drawn = tubeRenderer.Get())
            drawn->coreColor = toggleIndex == 0 ? kTubeCore : kTubeCoreB;
        return;
    }
    SplineBaseUnit::SetToggleStateData(key, toggleIndex);
}

// Each reference is tested on its own, so a tube with only one of the two parts is still reset.
void TubeUnit::ResetState() {
    if (TubeKitty* body = tubeKitty.Get())
        body->Disable();
    if (TubeKittyRenderer* drawing = tubeKittyRenderer.Get())
        drawing->Disable();
}

// The build order follows the links: the spline comes first because the meshes, the follower, the
// markers and the mouths all point to it, and the mouths come last because they also need the cat
// body.
void TubeUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Tube", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<TubeUnit>();
        unit->type = UnitType::TubeBody;
        unit->menuData = std::make_shared<UnitMenuData>();
        const std::vector<std::string> heads{"Plain", "Blue"};
        unit->menuData->toggleButtonData = {{TOGGLE_HEAD_STYLE, "Head Style", heads},
                                            {TOGGLE_TAIL_STYLE, "Tail Style", heads},
                                            {BODY_STYLE, "Body Style", {"Dark", "Violet"}}};
        // A tube ends on the centres of its end tiles.
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{TOGGLE_HEAD_OFFSET, 1}, {TOGGLE_TAIL_OFFSET, 1}};

        auto* spline = object.AddComponent<engine::Spline>();
        unit->splineCPU = spline;
        unit->triggerSource = object.AddComponent<::TriggerSource>();
        auto* mesh = object.AddComponent<engine::SplineMesh>();
        mesh->spline = spline;
        mesh->width = kTubeWidth;
        unit->splineMesh = mesh;
        auto* drawn = object.AddComponent<engine::SplineMeshRenderer>();
        drawn->mesh = mesh;
        drawn->color = kTubeGrey;
        drawn->coreColor = kTubeCore;
        drawn->coreWidth = 0.55f;
        unit->tubeRenderer = drawn;

        engine::GameObject* kitty = engine::GameObject::Create("Kitty", object.transform());
        auto* follower = kitty->AddComponent<engine::SplineFollower>();
        follower->spline = spline;
        // The follower starts without following and the body starts disabled, so a new tube has no
        // cat on the move.
        follower->follow = false;
        auto* body = kitty->AddComponent<TubeKitty>();
        body->SetEnabled(false);
        unit->tubeKitty = body;

        engine::GameObject* drawing = engine::GameObject::Create("Kitty Body", object.transform());
        drawing->transform()->SetLocalPosition({0, 0, -0.01f});
        auto* bodyMesh = drawing->AddComponent<engine::SplineMesh>();
        bodyMesh->spline = spline;
        bodyMesh->width = kBodyWidth;
        auto* bodyDrawn = drawing->AddComponent<engine::SplineMeshRenderer>();
        bodyDrawn->mesh = bodyMesh;
        bodyDrawn->color = kCatOrange;
        bodyDrawn->repeat = 0;
        // Off until TubeKittyRenderer::Enable finds a path with length and switches this mesh on.
        bodyDrawn->SetEnabled(false);
        auto* renderer = drawing->AddComponent<TubeKittyRenderer>();
        renderer->bodyMesh = bodyDrawn;
        renderer->followSplineUser = body;
        // The markers are children of the tube and not of "Kitty Body", so that object's offset
        // does not reach them. Both radii stay under 0.4, half the body's width, and the larger
        // one marks the head.
        renderer->headPositioner = Marker(*object.transform(), "Kitty Head", spline, 0.3f);
        renderer->buttPositioner = Marker(*object.transform(), "Kitty Tail", spline, 0.22f);
        renderer->SetEnabled(false);
        // The link runs both ways: the renderer reads the position from the body through
        // followSplineUser, and the body holds the renderer.
        body->tubeKittyRenderer = renderer;
        unit->tubeKittyRenderer = renderer;

        const char* names[] = {"Head", "Tail"};
        // The index doubles as the place on the spline: 0 puts "Head" at 0.0 and 1 puts "Tail" at
        // 1.0. The names array has two entries, so headUnits must not hold more than two.
        for (std::size_t end = 0; end < unit->headUnits.size(); ++end)
            unit->headUnits[end] = BuildEnd(*unit, spline, body, names[end], double(end));
    });
}
