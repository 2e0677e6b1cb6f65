/*
 * Stores builder functions as shared resources under a path and makes objects from them. Both
 * Instantiate overloads go through BuildCopy, which creates the object, poses it, runs the builder
 * and wakes the result once the construction scope has closed.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptWhileBuilding.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace engine {

void Template::Register(std::string path, std::string name, std::function<void(GameObject&)> build) {
    auto made = std::make_shared<Template>(Template{std::move(name), std::move(build)});
    // The factory captures the one shared Template and returns it on every call.
    Resources::Register<Template>(std::move(path), [made] { return made; });
}

std::shared_ptr<Template> Template::Load(std::string_view path) {
    return Resources::Load<Template>(path);
}

namespace {

// Builds the whole copy inside a construction scope, so that no component wakes before the rest exists.
GameObject* BuildCopy(const Template& source, Transform* parent, const Vector3* position,
                      const Quaternion* rotation) {
    EngineInternals::BeginConstruction();
    GameObject* copy = nullptr;
    try {
        copy = GameObject::Create(source.name + "(Clone)", parent);
        // Posed before the builder runs, so children it places in world space see the final pose.
        if (position && rotation)
            copy->transform()->SetPositionAndRotation(*position, *rotation);
        if (source.build)
            source.build(*copy);
    } catch (const std::exception& error) {
        // The error is not rethrown, so the scope below still closes and the partly filled copy is
        // returned.
        Log::Error("Building a copy of \"{}\" failed: {}", source.name, error.what());
    }
    EngineInternals::EndConstruction();
    kept::WakeNoted();
    // An Instantiate called by a builder still finds the outer scope open and does not wake its
    // copy here.
    if (copy && !EngineInternals::constructing())
        EngineInternals::Wake(*copy);
    return copy;
}

} // namespace

GameObject* Instantiate(const Template& source, Transform* parent) {
    return BuildCopy(source, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return BuildCopy(source, parent, &position, &rotation);
}

} // namespace engine
