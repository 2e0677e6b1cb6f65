#pragma once
// What the "Level Design" scene's builder hands to each part of the editor it assembles: the pieces
// built so far, so that a later part links to them. The builder (in the program's scene table)
// makes the runtime first (session, grids, cameras, input, history, the game's hooks), then calls
// each part's build function once, in a fixed order, and the library's browse screen last.

#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
class Transform;
class VirtualCamera;
} // namespace engine

class CameraManager;
class LayerGridManager;
class LdCursor;
class LdDataControl;
class LdEditCommandManager;
class LdInputManager;
class LdLevelAnalyzer;
class LdToolControl;
class LdToolUpdateLoop;
class PixelCamera;
class TileThemeControl;
class WorldGrid;

struct LdEditorScene {
    engine::Scene* scene = nullptr;
    // The session; every part reaches the others through its references.
    engine::Ref<LdToolControl> tool;
    // The object the session and its model pieces live under.
    engine::Ref<engine::GameObject> root;
    engine::Ref<LayerGridManager> layers;
    engine::Ref<WorldGrid> worldGrid;
    engine::Ref<LdCursor> cursor;
    engine::Ref<TileThemeControl> tileTheme;
    engine::Ref<LdDataControl> data;
    engine::Ref<LdEditCommandManager> commander;
    engine::Ref<LdToolUpdateLoop> updateLoop;
    engine::Ref<LdInputManager> input;
    engine::Ref<LdLevelAnalyzer> analyzer;
    // The main camera, the camera agent the views follow, the game's virtual camera, and the pixel
    // camera that draws the level (its mirror is the play-test's).
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> cameraAgent;
    engine::Ref<engine::VirtualCamera> normalCam;
    engine::Ref<CameraManager> cameras;
    engine::Ref<PixelCamera> pixelCamera;
    // The editor's screen canvas (bottom-left origin); panels go below it, later parts on top.
    engine::Ref<engine::GameObject> canvas;
};
