#pragma once
// A pool of copies of one template: hands out an inactive copy (making one when none is free), moved
// under the asked parent and activated. Deactivating a copy gives it back.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
struct Template;

class ObjectPool : public Behaviour {
public:
    std::shared_ptr<Template> prefab;

    // None without a template.
    GameObject* Get(Transform* parent);
    int count() const { return static_cast<int>(copies_.size()); }

private:
    std::vector<Ref<GameObject>> copies_;
};

} // namespace engine
