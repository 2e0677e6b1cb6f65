#pragma once
// The opening scene's shaky floor: its trigger areas tell when the cat and the toast stand on it
// ("kitty on shaky floor", "toast off shaky floor", ...). In the first frame both do, and no scene
// change is under way, it drops once: input off and the loading flag set, the two characters frozen
// and carried with the floor 20 down in 1 s, and the scene flow plays the video 0.8 s later.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>
#include <vector>

class PfSliceTwo00GameFlow;
class TriggerTarget;
class Vibrator;
namespace engine {
class GameObject;
}

class PfSliceTwo00ShakyFloor : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfSliceTwo00ShakyFloor";

    std::vector<engine::Ref<engine::GameObject>> detectAreas;
    engine::Ref<PfSliceTwo00GameFlow> gameFlow;
    engine::Ref<engine::GameObject> floorGo;
    engine::Ref<Vibrator> floorVibrator;
    std::string unitKey = "Shaky Floor";
    float dropDownDist = 20;
    float dropDownTime = 1;
    float playVideoDelay = 0.8f;
    std::string playerDropDownSfx = "Play_sfx_kitty_fall";
    bool isKittyStayOnShakyFloor = false;
    bool isToastStayOnShakyFloor = false;

    static void Register();

    void SetKittyStay(bool state) { isKittyStayOnShakyFloor = state; }
    void SetToastStay(bool state) { isToastStayOnShakyFloor = state; }
    void Shake();
    // The floor is the object of the first target of the key reference `unitKey`.
    void RefreshReference();
    bool dropped() const { return dropped_; }

    void Update() override;
    void OnTriggerTargetEvent(std::string eventName, TriggerTarget* target);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Drop();
    bool dropped_ = false;
};
