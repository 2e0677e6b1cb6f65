#pragma once
// The UI's event system: turns the mouse and every touch into pointer notifications for the
// nearest handler at or above the top-most hit, and keeps the one selected object, which receives
// submit, cancel, moves, select and deselect. Moves come from the "UI Move ..." actions and repeat
// while held; a move or submit with nothing selected hands the selection back to the pad.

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
        // Keeps the memory while a handler destroys the object; by index, as a handler may add
        // components.
        auto keep = object->shared_from_this();
        for (size_t i = 0; i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            auto* handler = dynamic_cast<H*>(component);
            if (handler && !component->removed() && component->isActiveAndEnabled()) {
                call(*handler);
                any = true;
                if (object->removed())
                    break;
            }
        }
        return any;
    }

    // Moves, submit and cancel from the input actions.
    bool sendNavigationEvents = true;
    // Pointer events of a kind are dropped while its switch is off.
    bool allowMouseInput = true;
    bool allowTouchInput = true;
    // Each press of a move action moves once, with no repeat while held.
    bool moveOneElementPerAxisPress = false;
    // What a move or submit selects when nothing is selected and the last selection is gone.
    Ref<GameObject> firstSelectedGameObject;

    // None once the object is removed or inactive.
    GameObject* currentSelectedGameObject() const;
    // The last object selected, while it still exists.
    GameObject* lastSelectedGameObject() const { return lastSelected_.Get(); }
    // Deselects the old object, then selects the new one, in this call. Selecting the selected
    // object does nothing; a selection asked for from a deselect callback is refused.
    void SetSelectedGameObject(GameObject* object, BaseEventData& data);
    void SetSelectedGameObject(GameObject* object);
    // Keeps the selection on `keeper` (a modal field) until `ReleaseSelection`: a selection asked for
    // meanwhile is kept instead, to be given back at the release, and no moves are sent.
    void HoldSelection(GameObject* keeper);
    void ReleaseSelection();
    bool selectionHeld() const { return holder_.Get() != nullptr; }
    // What the release gives back.
    GameObject* keptSelection() const { return kept_.Get(); }
    // Submits to the selected object (also done when "UI Submit" goes down).
    void Submit();
    // Sends a move to the selected object.
    void Move(MoveDirection direction);

    // Pointers seen this frame, the mouse first.
    const PointerEventData* GetPointer(int pointerId) const;

    void Process();

private:
    template <class H>
    static bool HasHandler(const GameObject& object) {
        for (const auto& component : object.components())
            if (dynamic_cast<H*>(component.get()) && !component->removed() && component->isActiveAndEnabled())
                return true;
        return false;
    }
    static GameObject* Parent(const GameObject& object);
    void ProcessPointer(PointerEventData& data, Vector2 position, bool down, bool up);
    void ProcessDrag(PointerEventData& data);
    void UpdateEnter(PointerEventData& data, GameObject* hit);
    void ProcessNavigation();
    // Selects the last selection or the first selected object when nothing is selected; true when
    // it did (the press is used up by that).
    bool HandOverToPad();

    Engine* engine_;
    int slotId_ = 0;
    Ref<GameObject> selected_;
    Ref<GameObject> lastSelected_;
    Ref<GameObject> holder_;
    Ref<GameObject> kept_;
    bool deselecting_ = false;
    std::map<int, PointerEventData> pointers_;
    std::vector<int> seen_;
    std::vector<RaycastResult> hits_;
    // The held move and the unscaled time until its next repeat.
    MoveDirection heldMove_ = MoveDirection::None;
    double untilRepeat_ = 0;
    double repeatDelay_ = 0.5;
    double repeatRate_ = 0.1;
};

} // namespace engine::ui
