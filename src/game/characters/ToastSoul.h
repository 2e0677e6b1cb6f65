#pragma once
// The scene's register of toast containers and the soul's path between them: the toast units
// register their toasts, a toast in control that dies in a clone room asks for the first live
// container in the current room, and a soul transfer draws the trail from the dead toast to the new
// one. The newest soul of a scene wins; an older one is destroyed when it wakes.

#include "engine/events/EventListener.h"

#include <vector>

class CameraBoundsManager;
class PlayerToast;
class ToastSoulRenderer;

class ToastSoul : public engine::EventListener {
public:
    engine::Ref<CameraBoundsManager> cameraBoundsManager;
    engine::Ref<ToastSoulRenderer> soulRenderer;
    std::vector<engine::Ref<PlayerToast>> toastContainers;

    static ToastSoul* instance();

    void Awake() override;
    void OnDestroy() override;

    // The first registered toast inside the current room's box (on all three axes), other than
    // `exclude`, not a dead body and not in control; none without a current room.
    PlayerToast* FindNewContainer(const PlayerToast* exclude) const;

    void OnToastContainerRegister(PlayerToast* toast);
    void OnToastContainerUnregister(PlayerToast* toast);
    void OnToastSoulTransfer(PlayerToast* oldToast, PlayerToast* newToast, engine::Object* third);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    CameraBoundsManager* RoomManager() const;
};
