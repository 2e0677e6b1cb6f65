#pragma once
// The browse screen's pointer helpers: the event system carries only the primary button, so the
// right click that opens a menu is read here, on the top-most object under the mouse.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace BrowsePointer {

// The component on the object or one of its parents.
template <class T>
T* InParents(engine::GameObject* object) {
    for (engine::Transform* at = object ? object->transform() : nullptr; at; at = at->parent())
        if (T* found = at->GetComponent<T>())
            return found;
    return nullptr;
}

// The object under the mouse whose right button was released this frame, or null.
inline engine::GameObject* RightClickHit() {
    if (!engine::Input::GetMouseButtonUp(1))
        return nullptr;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::UiSystem::RaycastAll({mouse.x, mouse.y}, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// Where a menu opens: under the finger of a long press, else at the mouse.
inline engine::Vector2 MenuPoint() {
    if (engine::Input::touchCount() > 0)
        return engine::Input::GetTouch(0).position;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return {mouse.x, mouse.y};
}

} // namespace BrowsePointer
