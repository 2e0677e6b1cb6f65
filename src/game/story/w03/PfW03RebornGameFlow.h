#pragma once
// World three's reborn machine: once the toast body the player brought is inside the machine's box,
// the machine takes it, draws the floating soul in, shakes and launches the player's toast out; the
// next assembly of cat and toast starts the closing dialog, once. The machine runs once per scene load.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class PlayerToast;
class ToastFloatingSoul;
class Vibrator;
class VeInputManager;
namespace engine {
class SkinnedMeshRenderer;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class PfW03RebornGameFlow : public engine::EventListener {
public:
    engine::Ref<ToastFloatingSoul> floatingSoul;
    engine::Ref<PlayerToast> cloneToast;
    engine::Ref<PlayerToast> playerToast;
    engine::Ref<VeInputManager> inputManager;
    engine::Ref<engine::SkinnedMeshRenderer> machineRenderer;
    engine::Ref<Vibrator> machineVibrator;
    engine::Ref<engine::Transform> toastAnchor;
    engine::Ref<engine::Transform> soulAnchor;
    engine::Ref<engine::phys2d::BoxCollider2D> checkToastCollider;
    std::string endingDialogKey = "W03_M05";
    std::string insertSFX = "Play_sfx_toaster_adsorb";
    std::string machineTickSFX = "Play_sfx_toaster_adsorb";
    std::string machinePlaySFX = "Play_sfx_toaster_adsorb";
    std::string machineStopSFX = "Play_sfx_toaster_adsorb";
    std::string toastEjectSFX = "Play_sfx_toaster_adsorb";

    bool machineChecking = true;
    bool listenToPlayerAssemble = false;

    void Update() override;
    void OnPlayerAssemble();
    engine::Task<void> RunMachine();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool CloneToastInMachine() const;
    void Post(const std::string& name);
};
