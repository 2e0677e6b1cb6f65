#pragma once
// Templates ("prefabs"): builder functions registered by resource path, copied by Instantiate.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

struct Template {
    std::string name;
    // Fills a fresh object (named "<name>(Clone)") with components and children.
    std::function<void(GameObject&)> build;

    static void Register(std::string path, std::string name, std::function<void(GameObject&)> build);
    // The template at the path, or null with one warning.
    static std::shared_ptr<Template> Load(std::string_view path);
};

// The copy is built completely before any of its components gets Awake.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

} // namespace engine
