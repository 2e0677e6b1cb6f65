#pragma once
// Placed in level scenes: turns player actions and level-authored trigger events into achievement
// keys. Each switch says that this level can still award its achievement; it is cleared once reported.

#include "engine/events/EventListener.h"

#include <span>
#include <string>

class AchievementCheckerPlayerAction : public engine::EventListener, public engine::PublishesHandlers {
public:
    static constexpr const char* ACHIEVEMENT = "ACHIEVEMENT";
    static constexpr const char* UNLOCK_ZIZERI = "unlock zizeri";

    bool checkHidden = true;
    bool checkKittyDizzy = true;
    bool checkKittySnore = true;
    bool checkAssemble = false;
    bool checkEnterToastSlot = false;
    bool checkUnlockZizeri = false;
    bool checkKittySpeedLaunch = false;
    bool checkCopyCatShowUp = false;

    void OnEnable() override;
    void OnDisable() override;

    void OnPlayerAssemble();
    void OnToastEnterSlot(engine::Object* input);
    void onKittyEnterSpeedLaunch();
    void OnCopyCatShowUp();
    void OnHiddenSectorReveal();
    void OnKittyDizzy();
    void OnKittySnore();
    void OnTriggerTargetEvent(std::string eventName);

    std::span<const engine::Handler> PublishedHandlers() const override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // Reports the key once while the switch is set, then stops hearing the event.
    void Award(const char* handler);
};
