/*
 * Puts the behaviour's listener table on the event bus and takes it off again, with
 * ListenFromAwake choosing which callbacks do so. The listening flag turns repeated starts or
 * stops into no-ops.
 */
#include "engine/events/EventListener.h"

namespace engine {

void EventListener::OnEngineAwake() {
    if (ListenFromAwake())
        StartListening();
}

void EventListener::OnEngineEnable() {
    if (!ListenFromAwake())
        StartListening();
}

void EventListener::OnEngineDisable() {
    if (!ListenFromAwake())
        StopListening();
}

void EventListener::OnRemoved() {
    StopListening();
}

void EventListener::StartListening() {
    if (listening_)
        return;
    listening_ = true;
    EventBus& bus = EventBus::Get();
    for (const Listen& listen : Listeners())
        for (const EventKey& event : listen.events)
            bus.Register(*this, event, listen.handler, nullptr, listen.priority, listen.interrupt);
}

void EventListener::StopListening() {
    if (!listening_)
        return;
    listening_ = false;
    EventBus* bus = EventBus::Find();
    if (!bus)
        return;
    // Listeners has to give the same events and handler keys as at the start, or some
    // registrations stay behind.
    for (const Listen& listen : Listeners())
        for (const EventKey& event : listen.events)
            bus->Unregister(*this, event, listen.handler.key);
}

} // namespace engine
