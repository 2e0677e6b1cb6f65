#include "game/bosses/BossCubeTemplate.h"

#include "DrumelRunTime/ShapeRendererFlicker.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Rectangle.h"
#include "game/bosses/BossCube.h"
#include "game/bosses/BossShapes.h"
#include "game/gadgets/MovingMotion.h"

using BossShapes::Box;
using BossShapes::CheckBox;
using BossShapes::Range;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

void Build(GameObject& root) {
    Transform* base = root.transform();
    GameObject* bodyObject = GameObject::Create("Body", base);
    auto* cube = bodyObject->AddComponent<BossCube>();
    Transform* body = bodyObject->transform();
    cube->normalMoveSpeed = 3;
    auto* motion = bodyObject->AddComponent<MovingMotion>();
    motion->placedByOwner = true;
    cube->movingMotion = motion;

    Transform* shell = GameObject::Create("Shell", body)->transform();
    cube->vibrator = shell->gameObject()->AddComponent<Vibrator>();
    cube->vibrator->_x = true;
    engine::Rectangle* block = Box("Block", shell, {}, {3, 3}, Color(0.35f, 0.6f, 0.85f, 1));
    auto* flicker = bodyObject->AddComponent<ShapeRendererFlicker>();
    flicker->mainRenderer = block;
    flicker->toColor = Color(1, 0.3f, 0.3f, 1);
    cube->damageFlicker = flicker;
    cube->angryFace =
        Box("Angry Face", shell, {0, 0.3f, 0}, {1.6f, 0.3f}, Color(0.9f, 0.15f, 0.15f, 1))->gameObject();
    cube->mulfunctionFace =
        Box("Malfunction Face", shell, {0, 0.3f, 0}, {1.6f, 0.3f}, Color(1, 0.9f, 0.3f, 1))->gameObject();
    cube->angryFace->SetActive(false);
    cube->mulfunctionFace->SetActive(false);

    // LEFT 0, RIGHT 1, DOWN 3; entry 2 stays empty.
    struct Face {
        int index;
        Vector3 at;
        Vector2 size;
        Vector3 rangeAt;
        Vector2 rangeSize;
    };
    const Face faces[] = {
        {0, {-1.6f, 0, 0}, {0.3f, 3.2f}, {-4, 0, 0}, {5, 3}},
        {1, {1.6f, 0, 0}, {0.3f, 3.2f}, {4, 0, 0}, {5, 3}},
        {3, {0, -1.6f, 0}, {3.2f, 0.3f}, {0, -5, 0}, {3, 7}},
    };
    for (const Face& face : faces) {
        const size_t i = static_cast<size_t>(face.index);
        cube->shieldVisuals[i] =
            Box("Shield", body, face.at, face.size, Color(0.85f, 0.85f, 0.9f, 1))->gameObject();
        cube->weaknessVisuals[i] =
            Box("Weak Spot", body, face.at * 0.8f, face.size * 0.5f, Color(1, 0.3f, 0.4f, 1))->gameObject();
        engine::Rectangle* warning =
            Box("Charge Warning", body, face.rangeAt, face.rangeSize, Color(1, 0.2f, 0.2f, 0.2f));
        cube->attackRangeVisuals[i] = warning->gameObject();
        cube->attackRangeColliders[i] = CheckBox("Charge Range", body, face.rangeAt, face.rangeSize);
    }
    cube->damageCheckRange = CheckBox("Damage Check", body, {}, {3.6f, 3.6f});
    cube->attackCheckRange = CheckBox("Attack Check", body, {}, {3, 3});

    cube->moveRange = Range("Move Range", base, {0, 0, 0}, {24, 2, 1});
    cube->attackRange = Range("Attack Range", base, {0, -0.5f, 0}, {24, 10, 1});
}

} // namespace

void BossCubeTemplate::Register() {
    engine::Template::Register(kPath, "Boss Cube", Build);
}
