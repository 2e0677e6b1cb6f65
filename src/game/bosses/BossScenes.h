#pragma once
// The boss levels' scene pieces: the boss templates, the flow components that a level's
// "scene.json" names (with the objects they need built from its fields), and the content check that
// reports a boss scene naming something missing, by file and field. Call before level scenes are read.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/save/SaveValue.h"
#include "game/flow/level/LevelScene.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class ExitPortal;

class BossScenes {
public:
    BossScenes() = delete;

    static void Register();

    // The problems of a "BossJellyFishFlow" component's fields, each "FIELD: reason"; warnings are the
    // refused tunables (kept at their defaults).
    static std::vector<std::string> CheckJellyFishFlow(const engine::save::Json& fields,
                                                       std::vector<std::string>& warnings);
    // The same for a "BossCube" component.
    static std::vector<std::string> CheckCube(const engine::save::Json& fields);

    // A flow's point field, [x, y] or [x, y, z]; the fallback when it is missing, not numbers or
    // beyond a float.
    static engine::Vector3 ReadPoint(const engine::save::Json& fields, const char* key,
                                     engine::Vector3 fallback = {});
    // The object of the level's unit with that uid; none, with a warning naming the flow and the
    // field, when the uid is not a whole number or no unit has it.
    static engine::GameObject* UnitObject(LevelScene::Context& context, const engine::save::Json& uid,
                                          std::string_view flow, const std::string& field);
    // The boss's drop, the unit of the "bossDrop" field: hidden 12 above where it lies, which becomes
    // its end anchor. Nothing without the field.
    static void ReadBossDrop(LevelScene::Context& context, const engine::save::Json& fields,
                             std::string_view flow, engine::Ref<engine::Transform>& drop,
                             engine::Ref<engine::Transform>& endAnchor);
    // The exit portal of the "exitPortal" field's unit, hidden until the fight is won.
    static void ReadExitPortal(LevelScene::Context& context, const engine::save::Json& fields,
                               std::string_view flow, engine::Ref<ExitPortal>& portal);
};
