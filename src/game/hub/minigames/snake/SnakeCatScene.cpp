/*
 * Turns a scene's fields into a playable snake board. SnakeCatSettings::Read checks the data,
 * above all that the snake starts as a straight line inside the grid, and Build then creates the
 * flow, the grid, the snake with its spline and models, and the effects, wiring them through
 * references. The flow and the snake stay inactive until that wiring is complete. Register makes
 * the default models available as templates and ties Read and Build to the flow's name.
 */
#include "game/hub/minigames/snake/SnakeCatScene.h"

#include "DrumelRunTime/Blip.h"
#include "DrumelRunTime/ShapeRendererFlicker.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Disc.h"
#include "engine/render/Material.h"
#include "engine/render/Rectangle.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"
#include "game/bosses/BossShapes.h"
#include "game/characters/presentation/KittySkinChanger.h"
#include "game/characters/presentation/SkinModels.h"
#include "game/hub/minigames/snake/MiniGameFlowSnakeCat.h"
#include "game/hub/minigames/snake/SnakeCat.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Below the body, the toast and the other pieces, whose orders are set relative to kBodyOrder.
constexpr int kGridOrder = -5;
// The pieces stack around this order: toast at -1, ears and tail at +1, face at +2, eyes and nose
// at +3 and the eating ring at +4.
constexpr int kBodyOrder = SkinModels::kCharacterSortingOrder;

// Reads a cell as a point, then insists on whole numbers and on the grid's bounds. The size must
// therefore be read and checked before any cell.
engine::Vector2Int Cell(const MiniGameFields& fields, const char* name, engine::Vector2Int fallback,
                        int size) {
    const engine::Vector2 at = fields.Point(name, {float(fallback.x), float(fallback.y)});
    // Tested before the cast, which would quietly turn 1.5 into 1.
    if (std::floor(at.x) != at.x || std::floor(at.y) != at.y)
        fields.Fail(name, "expected a cell of whole numbers");
    const engine::Vector2Int cell{static_cast<int>(at.x), static_cast<int>(at.y)};
    // In a grid of 9 the valid indices are 0 to 8 on both axes.
    if (cell.x < 0 || cell.y < 0 || cell.x >= size || cell.y >= size)
        fields.Fail(
            name, fmt::format("the cell ({}, {}) lies outside the {} x {} grid", cell.x, cell.y, size, size));
    return cell;
}

// The three boxes share an order just below the body, so the head passes over the toast while it
// shrinks. The largest, 1.3 wide, fits well inside a default cell of 2.55.
void BuildToast(GameObject& top) {
    Transform* root = top.transform();
    BossShapes::Box("Crust", root, {0, 0, 0}, {1.3f, 1.3f}, SkinModels::kDefaultCrust)->sortingOrder =
        kBodyOrder - 1;
    BossShapes::Box("Crumb", root, {0, -0.04f, 0}, {1.0f, 0.95f}, Color(1, 0.9f, 0.65f, 1))->sortingOrder =
        kBodyOrder - 1;
    BossShapes::Box("Butter", root, {0, 0.04f, 0}, {0.45f, 0.34f}, Color(1, 0.97f, 0.55f, 1))->sortingOrder =
        kBodyOrder - 1;
}

// The head: a round face with ears and eyes, looking right (the flow flips it for left).
void BuildHead(GameObject& top) {
    Transform* root = top.transform();
    // Made before the other parts because Build takes the first two shape renderers it finds under
    // the head, and SnakeCat reads a new head skin from the first of them.
    engine::Disc* face = BossShapes::Circle("Face", root, {0, 0, 0}, 0.8f, SkinModels::kDefaultFur);
    face->sortingOrder = kBodyOrder + 2;
    face->gameObject()->AddComponent<KittySkinChanger>()->skinType = KittySkinType::TubeHead;
    for (float side : {-1.0f, 1.0f}) {
        // The ears are drawn one order below the face, so the face covers their lower edges.
        engine::Disc* ear = BossShapes::Circle(side < 0 ? "Ear L" : "Ear R", root, {0.42f * side, 0.65f, 0},
                                               0.3f, SkinModels::kDefaultFur);
        ear->sortingOrder = kBodyOrder + 1;
    }
    // Both eyes sit at the same x, one above the other, because the head looks right; a negative x
    // scale carries them and the nose to the left side.
    for (float y : {0.22f, -0.22f})
        BossShapes::Circle(y > 0 ? "Eye Up" : "Eye Down", root, {0.38f, y, 0}, 0.12f,
                           Color(0.1f, 0.1f, 0.12f, 1))
            ->sortingOrder = kBodyOrder + 3;
    BossShapes::Circle("Nose", root, {0.72f, 0, 0}, 0.1f, Color(0.95f, 0.45f, 0.5f, 1))->sortingOrder =
        kBodyOrder + 3;
}

// Both circles are centred on the object, so the tail looks the same whichever way the snake runs.
// That suits SnakeCat, which resets the positioner's rotation at each rebuild.
void BuildTail(GameObject& top) {
    Transform* root = top.transform();
    BossShapes::Circle("Tail", root, {0, 0, 0}, 0.55f, SkinModels::kDefaultFur)->sortingOrder =
        kBodyOrder + 1;
    BossShapes::Circle("Tail Tip", root, {0, 0, 0}, 0.28f, Color(1, 0.92f, 0.8f, 1))->sortingOrder =
        kBodyOrder + 1;
}

// One repeated body segment: the tube along the snake's spline, in the cat skin's tube materials.
void BuildBody(GameObject& top) {
    auto* mesh = top.AddComponent<engine::SplineMesh>();
    mesh->width = 1.2f;
    mesh->sides = 8;
    // Only a default: Build replaces it with the scene's swallowSize.
    mesh->sizeKey.size = 1.6f;
    auto* renderer = top.AddComponent<engine::SplineMeshRenderer>();
    renderer->mesh = mesh;
    renderer->color = SkinModels::kDefaultFur;
    renderer->coreColor = Color(1, 0.85f, 0.6f, 0.6f);
    renderer->repeat = 0;
    renderer->sortingOrder = kBodyOrder;
    auto body = std::make_shared<engine::Material>();
    // SnakeCat's matTweakKey names this same colour by default, and its skin handler reads and
    // brightens it, so the two names have to agree.
    body->SetColor("_Shadow", Color(0.6f, 0.35f, 0.15f, 1));
    renderer->SetSharedMaterial(body);
    // This type is what sends a body skin change to the tube branch of SnakeCat's handler; the
    // face's TubeHead leads to the other one.
    top.AddComponent<KittySkinChanger>()->skinType = KittySkinType::Tube;
}

// A checkerboard of the cells, under everything the game moves.
void BuildGrid(Transform* grid, int size, float width) {
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            // Neighbours in a row or column differ by 1 in x + y, so they get different shades.
            const bool dark = (x + y) % 2 == 0;
            // Uses the same index times width rule as the flow and the snake, so toasts and body
            // cells line up with the squares.
            BossShapes::Box("Cell", grid, {x * width, y * width, 0}, {width, width},
                            dark ? Color(0.2f, 0.32f, 0.3f, 1) : Color(0.25f, 0.38f, 0.35f, 1))
                ->sortingOrder = kGridOrder;
        }
}

// Leaves the place on the spline open; SnakeCat sets it at each mesh rebuild, the head at the
// clip's start and the tail at its end.
engine::SplinePositioner* Positioner(const char* name, Transform* parent, engine::Spline* spline) {
    auto* positioner = GameObject::Create(name, parent)->AddComponent<engine::SplinePositioner>();
    positioner->spline = spline;
    return positioner;
}

MiniGameFlow* Build(LevelScene::Context&, const SnakeCatSettings& settings,
                    const MiniGameScene::Frame& frame) {
    GameObject* flowObject = GameObject::Create("Snake Cat Flow", frame.root->transform());
    // Held inactive until the end of Build, so the flow does not run before its snake, toast
    // parent and effects are set. The snake object below is treated the same way.
    flowObject->SetActive(false);
    auto* flow = flowObject->AddComponent<MiniGameFlowSnakeCat>();
    flow->gridSize = settings.gridSize;
    flow->gridWidth = settings.gridWidth;
    flow->bgmKey = settings.bgmKey;
    flow->dieSFX = settings.dieSFX;
    flow->toastPrefab = engine::Template::Load(settings.toastPrefab);

    GameObject* gridObject = GameObject::Create("Snake Grid", frame.root->transform());
    Transform* grid = gridObject->transform();
    // The origin is the middle of cell (0, 0), not the grid's corner, since cell positions are
    // plain multiples of the width.
    grid->SetPosition({settings.gridOrigin.x, settings.gridOrigin.y, 0});
    BuildGrid(grid, settings.gridSize, settings.gridWidth);
    // Toasts become children of the grid, so the local positions from C2V need no further offset.
    flow->toastSpawnNode = grid;

    GameObject* snakeObject = GameObject::Create("Snake Cat", grid);
    snakeObject->SetActive(false);
    auto* snake = snakeObject->AddComponent<SnakeCat>();
    // The snake takes its cell width from the flow through this reference, and it stops steering
    // and moving once the flow reports the game over.
    snake->brain = flow;
    snake->gridSize = settings.gridSize;
    snake->headStartPos = settings.headStartPos;
    snake->buttStartPos = settings.buttStartPos;
    snake->moveInterval = settings.moveInterval;
    snake->meshMoveTime = settings.meshMoveTime;
    snake->meshSegmentLength = settings.meshSegmentLength;
    snake->maxSwallowLength = settings.maxSwallowLength;
    snake->swallowTime = settings.swallowTime;
    // Still ease-out elastic, as the slide between cells, but without the swing past the wall.
    snake->failMoveCurve = engine::AnimationCurve({{0, 0, 0, 2}, {1, 0.6f, 0, 0}});
    auto flash = std::make_shared<engine::Material>();
    flash->SetColor(Color::white());
    snake->flashMat = flash;
    // Neither this object nor the snake above it gets an offset from the grid. ApplySpline treats
    // the spline's transform as the grid's space, so moving either one would shift the body away
    // from the toasts and squares.
    auto* spline =
        GameObject::Create("Snake Spline", snakeObject->transform())->AddComponent<engine::Spline>();
    snake->splineComputer = spline;

    GameObject* body =
        engine::Instantiate(*engine::Template::Load(settings.bodySegment), snakeObject->transform());
    // A body template without a SplineMesh leaves bodyMesh empty, and SnakeCat then skips the mesh
    // steps but still moves.
    if (auto* mesh = body->GetComponent<engine::SplineMesh>()) {
        mesh->spline = spline;
        mesh->sizeKey.size = settings.swallowSize;
        snake->bodyMesh = mesh;
    }
    snake->meshRenderer = body->GetComponent<engine::SplineMeshRenderer>();

    // The model hangs below its positioner, which keeps the two changes apart: SnakeCat moves and
    // straightens the positioner, while flipping scales only the model.
    engine::SplinePositioner* head = Positioner("Head Positioner", snakeObject->transform(), spline);
    GameObject* headModel =
        engine::Instantiate(*engine::Template::Load(settings.headModel), head->transform());
    snake->headPositioner = head;
    snake->headTF = headModel->transform();
    const auto renderers = headModel->GetComponentsInChildren<engine::ShapeRenderer>(true);
    // Stops at whichever list ends first. A head with one renderer leaves the second slot empty,
    // which SnakeCat skips; with more than two, the rest take no part in the flash.
    for (size_t i = 0; i < snake->headRenderers.size() && i < renderers.size(); ++i)
        snake->headRenderers[i] = renderers[i];
    engine::SplinePositioner* butt = Positioner("Tail Positioner", snakeObject->transform(), spline);
    engine::Instantiate(*engine::Template::Load(settings.tailModel), butt->transform());
    snake->buttPositioner = butt;
    flow->snakeCat = snake;

    // One ring serves the whole round: the flow moves it to the eaten toast, turns it to the
    // snake's direction and plays it.
    GameObject* blipObject = GameObject::Create("Eat Blip", grid);
    auto* ring = blipObject->AddComponent<engine::Disc>();
    ring->type = engine::DiscType::Ring;
    ring->color = Color(1, 0.95f, 0.6f, 1);
    ring->sortingOrder = kBodyOrder + 4;
    auto* blip = blipObject->AddComponent<Blip>();
    blip->radius = 1.5f;
    // Keeps the ring out of sight before the first toast is eaten.
    blipObject->SetActive(false);
    flow->blip = blip;
    // The ending flicker needs a renderer to work on; without one the flow's reference stays empty
    // and the round ends without it.
    if (!renderers.empty()) {
        auto* flicker = headModel->AddComponent<ShapeRendererFlicker>();
        flicker->mainRenderer = renderers.front();
        flicker->toColor = Color(1, 0.3f, 0.3f, 1);
        flicker->times = 4;
        flow->endingFlicker = flicker;
    }

    // The head's cell and the body's length, each when it changes.
    const engine::Ref<SnakeCat> tracked = snake;
    // The watch holds a Ref and reports nothing once the snake is gone or before Init has laid out
    // its cells. After a crash into the left wall it shows the cell the head was pushed into, such
    // as "head -1 4".
    engine::PlayTrace::AddWatch("minigame", snakeObject, [tracked]() -> std::optional<std::string> {
        const SnakeCat* cat = tracked.Get();
        if (!cat || cat->coordinates.empty())
            return std::nullopt;
        return fmt::format("\"SnakeCat\" head {} {}", cat->Head().x, cat->Head().y);
    });
    // The length is one less than the number of stored cells, and it rises at the growing move,
    // not when the toast is eaten.
    engine::PlayTrace::AddWatch("minigame", snakeObject, [tracked]() -> std::optional<std::string> {
        const SnakeCat* cat = tracked.Get();
        if (!cat || cat->coordinates.empty())
            return std::nullopt;
        return fmt::format("\"SnakeCat\" length {}", cat->snakeLength);
    });
    // The toast's cell, so that a scripted round can be read.
    const engine::Ref<MiniGameFlowSnakeCat> placing = flow;
    // Reports nothing while there is no toast object, so a stale cell does not appear after the
    // grid has filled up.
    engine::PlayTrace::AddWatch("minigame", flowObject, [placing]() -> std::optional<std::string> {
        const MiniGameFlowSnakeCat* game = placing.Get();
        if (!game || !game->currentToast)
            return std::nullopt;
        return fmt::format("\"SnakeCat\" toast {} {}", game->toastCoordinates.x, game->toastCoordinates.y);
    });
    // The snake is activated first, so it is already active when the flow that drives it comes to
    // life.
    snakeObject->SetActive(true);
    flowObject->SetActive(true);
    return flow;
}

} // namespace

// Each read passes the setting's present value as the fallback, so scene data needs to give only
// what differs. The order matters in one place: the grid size comes first because the start cells
// and the snake's own size are checked against it.
SnakeCatSettings SnakeCatSettings::Read(const MiniGameFields& fields) {
    SnakeCatSettings settings;
    settings.frame = MiniGameScene::FrameSettings::Read(fields);
    settings.gridOrigin = fields.Point("gridOrigin", settings.gridOrigin);
    // A grid needs at least 2 cells a side for a snake with separate head and tail cells in either
    // direction.
    settings.gridSize = fields.Count("gridSize", settings.gridSize, 2, 64);
    settings.gridWidth = fields.Positive("gridWidth", settings.gridWidth);
    const MiniGameFields snake = fields.Child("snake");
    // Both bounds are scene data; two different ones would let the snake leave the toasts' grid.
    if (snake.Count("gridSize", settings.gridSize, 2, 64) != settings.gridSize)
        snake.Fail("gridSize", fmt::format("differs from the flow's gridSize {}", settings.gridSize));
    settings.headStartPos = Cell(snake, "headStartPos", settings.headStartPos, settings.gridSize);
    settings.buttStartPos = Cell(snake, "buttStartPos", settings.buttStartPos, settings.gridSize);
    const engine::Vector2Int head = settings.headStartPos, butt = settings.buttStartPos;
    // Equal cells would give a length of 0 and a single stored cell, with no direction for the
    // head or the tail.
    if (head == butt)
        snake.Fail("buttStartPos", "equals headStartPos: the snake needs a length");
    // Init steps evenly along the line and rounds to cells, which only works along a row or
    // column. From (2, 2) to (0, 0) the length would round to 3 and the cells would be (2, 2), (1,
    // 1), (1, 1) and (0, 0), with one held twice.
    if (head.x != butt.x && head.y != butt.y)
        snake.Fail("buttStartPos", "not on headStartPos's row or column");
    settings.moveInterval = snake.Positive("moveInterval", settings.moveInterval);
    settings.meshMoveTime = snake.Positive("meshMoveTime", settings.meshMoveTime);
    // Has to be above zero, since SegmentCount divides the length by it and answers 0 segments
    // otherwise.
    settings.meshSegmentLength = snake.Positive("meshSegmentLength", settings.meshSegmentLength);
    settings.maxSwallowLength = snake.Positive("maxSwallowLength", settings.maxSwallowLength);
    settings.swallowTime = snake.Positive("swallowTime", settings.swallowTime);
    settings.swallowSize = snake.Positive("swallowSize", settings.swallowSize);
    // Scene data may name other templates than the registered ones. A replacement body should
    // carry a SplineMesh and a SplineMeshRenderer, and a head at least one ShapeRenderer, because
    // Build looks for exactly these.
    settings.toastPrefab = fields.Template("toastPrefab", settings.toastPrefab);
    settings.headModel = fields.Template("headModel", settings.headModel);
    settings.tailModel = fields.Template("tailModel", settings.tailModel);
    settings.bodySegment = fields.Template("bodySegment", settings.bodySegment);
    settings.bgmKey = fields.Text("bgmKey", settings.bgmKey);
    settings.dieSFX = fields.Text("dieSFX", settings.dieSFX);
    return settings;
}

namespace SnakeCatScene {

// Has to run before a snake scene is built, since Build loads its models by template name and the
// scene finds Read and Build through the flow's FullName.
void Register() {
    engine::Template::Register(SnakeCatSettings::kToastTemplate, "Snake Toast", BuildToast);
    engine::Template::Register(SnakeCatSettings::kHeadTemplate, "Snake Head", BuildHead);
    engine::Template::Register(SnakeCatSettings::kTailTemplate, "Snake Tail", BuildTail);
    engine::Template::Register(SnakeCatSettings::kBodyTemplate, "Snake Body", BuildBody);
    MiniGameScene::Register<SnakeCatSettings>(MiniGameFlowSnakeCat::FullName, false, &SnakeCatSettings::Read,
                                              Build);
}

} // namespace SnakeCatScene
