/*
 * Get forgets destroyed copies, reuses the first inactive one or instantiates another, then
 * reparents it before activating it.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

GameObject* ObjectPool::Get(Transform* parent) {
    copies_.erase(
        std::remove_if(copies_.begin(), copies_.end(), [](const Ref<GameObject>& copy) { return !copy; }),
        copies_.end());
    GameObject* free = nullptr;
    for (const auto& copy : copies_) {
        // A marked copy may be inactive too, but it is about to be removed, so it is not handed
        // out.
        if (!copy->activeSelf() && !copy->marked()) {
            free = copy.Get();
            break;
        }
    }
    if (!free) {
        if (!prefab)
            return nullptr;
        free = Instantiate(*prefab, transform());
        free->SetActive(false);
        copies_.emplace_back(free);
    }
    free->transform()->SetParent(parent, false);
    free->SetActive(true);
    return free;
}

} // namespace engine
