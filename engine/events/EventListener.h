#pragma once
// A behaviour that hears events: it declares its handlers in one table (event or events, possibly of
// several enumerations; handler; priority; interrupt flag). They are registered while the behaviour is
// enabled and active, or, when the class asks (`ListenFromAwake`), from Awake until removal. The engine
// does the registering, so subclasses are free to override every callback.
//
//     const engine::ListenerTable& Listeners() const override {
//         static const engine::ListenerTable table{
//             engine::On<&SlowMotion::OnKillPlayer>("OnKillPlayer", {GameEvent::KillPlayer}),
//             engine::On<&SlowMotion::OnShowDialog>("OnShowDialog", {GameEvent::ShowDialog}, 2),
//         };
//         return table;
//     }

#include "engine/core/Component.h"
#include "engine/events/EventBus.h"

#include <initializer_list>
#include <vector>

namespace engine {

struct Listen {
    Handler handler;
    std::vector<EventKey> events;
    int priority = 0;
    bool interrupt = false;
};

using ListenerTable = std::vector<Listen>;

template <auto Method>
Listen On(const char* name, std::initializer_list<EventKey> events, int priority = 0,
          bool interrupt = false) {
    return Listen{MakeHandler<Method>(name), std::vector<EventKey>(events), priority, interrupt};
}

class EventListener : public Behaviour {
public:
    bool listening() const { return listening_; }

protected:
    virtual const ListenerTable& Listeners() const = 0;
    // True: registered from Awake until removal, even while disabled.
    virtual bool ListenFromAwake() const { return false; }

    void OnEngineAwake() override;
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnRemoved() override;

private:
    void StartListening();
    void StopListening();
    bool listening_ = false;
};

} // namespace engine
