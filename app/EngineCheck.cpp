#include "app/EngineCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

void EngineCheckSpinner::Start() {
    float a = engine::Random::value();
    float b = engine::Random::value();
    float c = engine::Random::value();
    engine::Log::Info("Engine Check: random {:.6f} {:.6f} {:.6f}", a, b, c);
}

void EngineCheckSpinner::Update() {
    ++updates;
    transform()->Rotate(engine::Vector3::up(), 90.0f * engine::Time::deltaTime(), engine::Space::World);
}

void EngineCheckSpinner::OnApplicationQuit() {
    engine::Log::Info("Engine Check: {} updates, {:.2f} degrees", updates, transform()->eulerAngles().y);
}

void EngineCheck::Build(engine::Scene&) {
    engine::GameObject* root = engine::GameObject::Create("Engine Check");
    engine::GameObject::Create("Child", root->transform());
    root->AddComponent<EngineCheckSpinner>();
}
