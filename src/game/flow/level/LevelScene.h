#pragma once
// Builds a level scene from a level file: the editor runtime every level carries (tool control,
// layer grid manager, world grid, tile theme control, data control, edit flow, decorator), a pixel
// camera, a root "Visual" for the backdrop and a canvas with the floating notices; then the parts
// other subsystems register (in order). The bake that turns the file's records into units runs when
// the scene wakes, first of all its objects, and the components the level's "scene.json" names
// follow it. A level that cannot be read leaves an empty runtime and one error.

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/flow/level/LevelSceneLoader.h"
#include "game/flow/level/LevelSceneSettings.h"
#include "game/flow/level/PixelCameraControl.h"
#include "game/flow/level/ZuriLdEditFlowControl.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LevelScene {
public:
    LevelScene() = delete;

    // Where a level scene comes from.
    struct Source {
        std::string name;
        std::filesystem::path levelFile;
        LevelSceneSettings settings;
        // The level file's records when the caller has read them already: the first build takes them
        // instead of reading the file again, and a later build of the same source reads the file.
        mutable std::shared_ptr<LevelData> level;
    };

    // What the builder made so far; parts and components add to the scene through it.
    struct Context {
        engine::Scene* scene = nullptr;
        const Source* source = nullptr;
        std::shared_ptr<LevelData> level;
        engine::Ref<LdToolControl> tool;
        engine::Ref<LayerGridManager> layers;
        engine::Ref<WorldGrid> worldGrid;
        engine::Ref<TileThemeControl> tileTheme;
        engine::Ref<LdDataControl> data;
        engine::Ref<ZuriLdEditFlowControl> editFlow;
        engine::Ref<engine::Camera> mainCamera;
        engine::Ref<PixelCamera> pixelCamera;
        engine::Ref<engine::GameObject> visual;
        engine::Ref<engine::GameObject> canvas;
        engine::Ref<TextNotification> notifications;
        engine::Ref<PixelCameraControl> pixelCameraControl;
        engine::Ref<engine::GameObject> outliner;
        engine::Ref<ZuriInputManager> input;
        engine::Ref<ZuriPlayerManager> players;
        engine::Ref<ZuriLdGameFlowControl> gameFlow;
        engine::Ref<LevelContainerFlow> containerFlow;
        engine::Ref<LevelSceneLoader> loader;
    };

    using PartBuilder = std::function<void(Context&)>;
    // A part runs after the runtime and before the bake, by ascending order, then registration
    // order. A name registered again replaces the earlier part.
    static void AddPart(std::string name, int order, PartBuilder build);
    static void RemovePart(std::string_view name);

    // A `components` entry of "scene.json": made after the bake from its whole JSON object.
    using ComponentBuilder = std::function<void(Context&, const engine::save::Json& fields)>;
    static void RegisterComponent(std::string type, ComponentBuilder build);
    // Reads a component's fields as its builder will: "FIELD: reason" for the first field it refuses,
    // none when they all read. A scene with a refused component is left out where it is scanned.
    using ComponentCheck = std::function<std::optional<std::string>(const engine::save::Json& fields)>;
    static void RegisterComponent(std::string type, ComponentBuilder build, ComponentCheck check);
    static bool IsComponentRegistered(std::string_view type);
    // The registered check's answer; none for a type without a check.
    static std::optional<std::string> CheckComponent(std::string_view type, const engine::save::Json& fields);

    // A "flow" of "scene.json": the container flow made instead of the base one, by type name.
    using FlowBuilder = std::function<LevelContainerFlow*(Context&)>;
    static void RegisterFlow(std::string type, FlowBuilder build);
    static bool IsFlowRegistered(std::string_view type);

    static void Build(engine::Scene& scene, const Source& source);
};
