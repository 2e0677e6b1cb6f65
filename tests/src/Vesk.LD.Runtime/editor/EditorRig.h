#pragma once
// The editor's camera rig for the camera and tool-loop tests: an orthographic main camera placed by
// its brain, the camera agent with the game's virtual camera, and the editor camera built over them
// with the zoom range (10, 40).

#include "Drumel.Common/CameraManager.h"
#include "Vesk.LD.Runtime/editor/LdCameraManager.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

namespace editor_test {

class EditorRigTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 0, -10});
        mainCamera = eye->AddComponent<engine::Camera>();
        mainCamera->orthographic = true;
        eye->AddComponent<engine::CameraBrain>();
        agent = engine::GameObject::Create("Camera Agent")->transform();
        auto* normal =
            engine::GameObject::Create("Main Virtual Camera")->AddComponent<engine::VirtualCamera>();
        normal->follow = agent;
        cameras = engine::GameObject::Create("Camera Manager")->AddComponent<CameraManager>();
        cameras->cameraAgent = agent;
        cameras->normalCam = normal;
        view = BuildLdCamera(nullptr, cameras, nullptr);
        view->ldOrthZoomRange = {10, 40};
        view->SetZoomByLerp(0);
        StepFrames(1);
    }

    float Width() const { return float(mainCamera->pixelWidth()); }
    float Height() const { return float(mainCamera->pixelHeight()); }
    engine::Vector3 WorldUnder(engine::Vector2 screen) const {
        return WorldGrid::ScreenPointToWorldPos({screen.x, screen.y, 0});
    }

    engine::Camera* mainCamera = nullptr;
    engine::Transform* agent = nullptr;
    CameraManager* cameras = nullptr;
    LdCameraManager* view = nullptr;
};

} // namespace editor_test
