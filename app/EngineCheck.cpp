/*
 * Shows a ring turning about the world's up axis and logs figures by which two runs can be
 * compared. Build creates the camera and the root that carries the spinner; the spinner logs three
 * random numbers at the start and its update count and angle at quit.
 */
#include "app/EngineCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"

void EngineCheckSpinner::Start() {
    // Drawn in separate statements to fix their order, which C++ leaves open for the arguments of
    // one call.
    float a = engine::Random::value();
    float b = engine::Random::value();
    float c = engine::Random::value();
    engine::Log::Info("Engine Check: random {:.6f} {:.6f} {:.6f}", a, b, c);
}

void EngineCheckSpinner::Update() {
    ++updates;
    // Scaled by the frame's time to 90 degrees a second: at 0.02 seconds a frame, one update turns
    // 1.8 degrees.
    transform()->Rotate(engine::Vector3::up(), 90.0f * engine::Time::deltaTime(), engine::Space::World);
}

void EngineCheckSpinner::OnApplicationQuit() {
    engine::Log::Info("Engine Check: {} updates, {:.2f} degrees", updates, transform()->eulerAngles().y);
}

void EngineCheck::Build(engine::Scene&) {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.1f, 0.1f, 0.15f, 1);

    engine::GameObject* root = engine::GameObject::Create("Engine Check");
    engine::GameObject::Create("Child", root->transform());
    root->AddComponent<EngineCheckSpinner>();
    // Something to see turning, so a screenshot of this scene is not a blank frame.
    auto* disc = root->AddComponent<engine::Disc>();
    disc->type = engine::DiscType::Ring;
    disc->radius = 2;
    disc->thickness = 0.5f;
    disc->color = engine::Color(1.0f, 0.75f, 0.2f, 1);
}
