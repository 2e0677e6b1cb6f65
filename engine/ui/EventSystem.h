#pragma once
// The UI's event system: turns the mouse and every touch into pointer notifications for the
// nearest handler at or above the top-most hit, and keeps the one selected object, which receives
// submit, select and deselect.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

#include <map>

namespace engine::ui {

class EventSystem final : public EngineModule {
public:
    static constexpr int kMousePointer = -1;

    EventSystem();
    void Shutdown() override;
    static EventSystem& Get() { return Engine::Current().GetModule<EventSystem>(); }

    // The object itself or its nearest ancestor with an enabled component implementing H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* object) {
        for (GameObject* at = object; at; at = Parent(*at))
            if (HasHandler<H>(*at))
                return at;
        return nullptr;
    }
    // Runs `call` on every enabled H of the object; false when it has none.
    template <class H, class F>
    static bool Execute(GameObject* object, F&& call) {
        if (!object || object->removed() || !object->activeInHierarchy())
            return false;
        bool any = false;
        for (H* handler : object->GetComponents<H>())
            if (auto* component = dynamic_cast<Component*>(handler);
                component && component->isActiveAndEnabled()) {
                call(*handler);
                any = true;
            }
        return any;
    }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // The previous selection is deselected first; selecting the selected object does nothing.
    void SetSelectedGameObject(GameObject* object);
    // Submits to the selected object (also done when "UI Submit" goes down).
    void Submit();

    // Pointers seen this frame, the mouse first.
    const PointerEventData* GetPointer(int pointerId) const;

    void Process();

private:
    template <class H>
    static bool HasHandler(const GameObject& object) {
        for (H* handler : object.GetComponents<H>())
            if (auto* component = dynamic_cast<Component*>(handler);
                component && component->isActiveAndEnabled())
                return true;
        return false;
    }
    static GameObject* Parent(const GameObject& object);
    void ProcessPointer(PointerEventData& data, Vector2 position, bool down, bool up);
    void UpdateEnter(PointerEventData& data, GameObject* hit);

    Engine* engine_;
    int slotId_ = 0;
    Ref<GameObject> selected_;
    std::map<int, PointerEventData> pointers_;
    std::vector<RaycastResult> hits_;
};

} // namespace engine::ui
