/*
 * Turns gameplay events into achievement unlocks by two routes. Player actions are driven by a
 * table: OnEnable adds listeners from its rows, each handler passes its own name to Award, and
 * Award finds the row again, tries the unlock and stops listening. Trigger events carry a text
 * instead, which is either compared with a fixed phrase or used as the key itself.
 */
#include "game/services/AchievementCheckerPlayerAction.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Log.h"
#include "game/services/ZuriAchievement.h"

#include <stdexcept>
#include <string_view>

namespace {

// One action handler: its event, its name for registration and its key.
struct ActionHandler {
    // A pointer to member, so one constant table serves every instance; the switch is read through
    // this->*.
    bool AchievementCheckerPlayerAction::*check;
    GameEvent event;
    // The same text has to stand in PublishedHandlers and in the handler's call to Award. A new
    // action needs a row in the table and both of those.
    const char* name;
    const char* key;
    // Not added when its key is unlocked already: these come often in every level.
    bool skipWhenUnlocked;
};

constexpr ActionHandler kActions[] = {
    {&AchievementCheckerPlayerAction::checkAssemble, GameEvent::PlayerAssemble, "OnPlayerAssemble",
     "MAIN_ACHIEVEMENT_1", false},
    {&AchievementCheckerPlayerAction::checkEnterToastSlot, GameEvent::ToastEnterSlot, "OnToastEnterSlot",
     "MAIN_ACHIEVEMENT_2", false},
    {&AchievementCheckerPlayerAction::checkKittySpeedLaunch, GameEvent::KittyEnterSpeedLaunch,
     "onKittyEnterSpeedLaunch", "MAIN_ACHIEVEMENT_5", false},
    {&AchievementCheckerPlayerAction::checkCopyCatShowUp, GameEvent::CopyCatShowUp, "OnCopyCatShowUp",
     "MAIN_ACHIEVEMENT_7", false},
    {&AchievementCheckerPlayerAction::checkHidden, GameEvent::RevealHiddenSector, "OnHiddenSectorReveal",
     "MAIN_ACHIEVEMENT_17", true},
    {&AchievementCheckerPlayerAction::checkKittyDizzy, GameEvent::KittyDizzy, "OnKittyDizzy",
     "MAIN_ACHIEVEMENT_18", true},
    {&AchievementCheckerPlayerAction::checkKittySnore, GameEvent::KittySnore, "OnKittySnore",
     "MAIN_ACHIEVEMENT_19", true},
};

// Compares the text, since comparing two char pointers would only compare addresses. A name
// without a row is a programming error and throws instead of returning nothing.
const ActionHandler& ActionOf(const char* name) {
    for (const auto& action : kActions)
        if (std::string_view(action.name) == name)
            return action;
    throw std::logic_error(std::string("No achievement action ") + name);
}

} // namespace

// Lists the trigger event alone. The action events are left out because the switches decide in
// OnEnable which of them are heard.
const engine::ListenerTable& AchievementCheckerPlayerAction::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&AchievementCheckerPlayerAction::OnTriggerTargetEvent>("OnTriggerTargetEvent",
                                                                          {GameEvent::TriggerTargetEvent}),
    };
    return table;
}

std::span<const engine::Handler> AchievementCheckerPlayerAction::PublishedHandlers() const {
    using C = AchievementCheckerPlayerAction;
    // Static, because the returned span only views the array and must stay valid after the call.
    static const engine::Handler handlers[] = {
        engine::MakeHandler<&C::OnPlayerAssemble>("OnPlayerAssemble"),
        engine::MakeHandler<&C::OnToastEnterSlot>("OnToastEnterSlot"),
        engine::MakeHandler<&C::onKittyEnterSpeedLaunch>("onKittyEnterSpeedLaunch"),
        engine::MakeHandler<&C::OnCopyCatShowUp>("OnCopyCatShowUp"),
        engine::MakeHandler<&C::OnHiddenSectorReveal>("OnHiddenSectorReveal"),
        engine::MakeHandler<&C::OnKittyDizzy>("OnKittyDizzy"),
        engine::MakeHandler<&C::OnKittySnore>("OnKittySnore"),
    };
    return handlers;
}

void AchievementCheckerPlayerAction::OnEnable() {
    for (const auto& action : kActions) {
        // A switch that is off means no listener at all, so the event costs this level nothing.
        if (!(this->*action.check))
            continue;
        // Asked only for rows with the flag set. The switch itself stays on when the listener is
        // left out.
        if (action.skipWhenUnlocked && ZuriAchievement::IsUnlock(action.key))
            continue;
        GameUtil::AddListener(this, action.event, action.name);
    }
}

void AchievementCheckerPlayerAction::OnDisable() {
    // A row already awarded is passed over: Award has cleared its switch and removed its listener.
    for (const auto& action : kActions)
        if (this->*action.check)
            GameUtil::RemoveListener(this, action.event, action.name);
}

void AchievementCheckerPlayerAction::Award(const char* handler) {
    const ActionHandler& action = ActionOf(handler);
    // A reference, so that clearing it below changes the component's own member and not a copy.
    bool& check = this->*action.check;
    // A repeated event after an award finds the switch cleared and ends here, without another
    // unlock attempt.
    if (!check)
        return;
    ZuriAchievement::TryUnlock(action.key);
    check = false;
    GameUtil::RemoveListener(this, action.event, action.name);
}

void AchievementCheckerPlayerAction::OnPlayerAssemble() {
    Award("OnPlayerAssemble");
}

void AchievementCheckerPlayerAction::OnToastEnterSlot(engine::Object* /*input*/) {
    engine::Log::Info("OnToastEnterSlot");
    Award("OnToastEnterSlot");
}

void AchievementCheckerPlayerAction::onKittyEnterSpeedLaunch() {
    Award("onKittyEnterSpeedLaunch");
}

void AchievementCheckerPlayerAction::OnCopyCatShowUp() {
    Award("OnCopyCatShowUp");
}

void AchievementCheckerPlayerAction::OnHiddenSectorReveal() {
    Award("OnHiddenSectorReveal");
}

void AchievementCheckerPlayerAction::OnKittyDizzy() {
    Award("OnKittyDizzy");
}

void AchievementCheckerPlayerAction::OnKittySnore() {
    Award("OnKittySnore");
}

void AchievementCheckerPlayerAction::OnTriggerTargetEvent(std::string eventName) {
    // Needs both the switch and an exact match. With the switch off, this phrase falls through to
    // the next test and fails there too, as it does not contain the upper-case word.
    if (checkUnlockZizeri && eventName == UNLOCK_ZIZERI) {
        ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_3");
        checkUnlockZizeri = false;
    } else if (eventName.find(ACHIEVEMENT) != std::string::npos) {
        // The whole event text is the key, wherever the word stands in it. No switch guards this
        // route, so a repeated trigger tries the unlock again.
        ZuriAchievement::TryUnlock(eventName);
    }
}
