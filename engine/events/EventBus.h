#pragma once
// The event bus: one per engine, keyed by (enumeration type, value).
//
// `Dispatch(sender, event, args...)` runs the handlers inside the call, by descending priority, then
// registration order; the sender is not used. `DispatchGroup` reaches only the handlers registered
// with that group; `Dispatch` reaches all. Each dispatch walks a snapshot taken when it starts:
// registrations and removals made during it take effect after it (a handler removed mid-dispatch still
// runs in it unless its target was removed at once). A nested dispatch takes its own snapshot and
// completes before the outer one goes on; nesting deeper than 64 is refused with one error. After a
// handler with the interrupt flag has run, the rest of that dispatch is skipped. Every send reaches the
// bus observer first, handlers or not. A handler's exception
// is one error line naming event and handler; the next handler runs. A dispatch without arguments or
// without handlers allocates nothing.

#include "engine/core/Engine.h"
#include "engine/events/BusObserver.h"
#include "engine/events/EventEnum.h"
#include "engine/events/Handler.h"

#include <any>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class EventBus final : public EngineModule {
public:
    static constexpr int kMaxDepth = 64;

    // The current engine's bus (made on first use); `Find` answers null when none was made, so sending
    // or removing never makes one.
    static EventBus& Get();
    static EventBus* Find();

    // False when that handler of that target is registered for the event already (then nothing changes).
    bool Register(Object& target, EventKey event, const Handler& handler, const void* group = nullptr,
                  int priority = 0, bool interrupt = false);
    // False when there was no such registration.
    bool Unregister(const Object& target, EventKey event, const void* handlerKey);

    bool HasHandlers(EventKey event) const;
    size_t HandlerCount(EventKey event) const;
    int depth() const { return depth_; }

    // Sends to every handler (or, when `grouped`, to those registered with `group`).
    void Send(EventKey event, const EventArgs& args, bool grouped = false, const void* group = nullptr);

    void Shutdown() override;

private:
    struct Entry {
        Object* target;
        std::weak_ptr<Object> alive;
        Handler handler;
        const void* group;
        int priority;
        bool interrupt;
    };
    struct Entries {
        std::vector<Entry> items;
    };
    struct ReportKey {
        EventKey event;
        int64_t target;
        const void* handler;
        friend bool operator==(const ReportKey&, const ReportKey&) = default;
    };
    struct ReportKeyHash {
        size_t operator()(const ReportKey& k) const noexcept {
            return EventKeyHash()(k.event) ^ std::hash<int64_t>()(k.target) ^
                   std::hash<const void*>()(k.handler);
        }
    };

    // The slot's entries, copied first when a dispatch walks them.
    Entries& Writable(EventKey event);
    void Purge(EventKey event);
    void ReportMismatch(EventKey event, const Entry& entry);

    std::unordered_map<EventKey, std::shared_ptr<Entries>, EventKeyHash> slots_;
    std::unordered_set<ReportKey, ReportKeyHash> reported_;
    int depth_ = 0;
};

namespace detail {
// Enumerations travel as their numbers in trace lines.
template <class T>
void NoteEnumFormatter() {
    using D = std::decay_t<T>;
    if constexpr (std::is_enum_v<D>) {
        static const bool registered = (BusObserver::RegisterFormatter<D>([](const D& value) {
                                            return std::to_string(static_cast<long long>(value));
                                        }),
                                        true);
        (void)registered;
    }
}

template <class... Args>
void SendEvent(EventKey key, bool grouped, const void* group, Args&&... args) {
    EventBus* bus = EventBus::Find();
    const bool handled = bus && bus->HasHandlers(key);
    const bool observed = BusObserver::Active();
    if (!handled && !observed)
        return;
    if constexpr (sizeof...(Args) == 0) {
        if (observed)
            BusObserver::Notify(key, EventArgs());
        if (handled)
            bus->Send(key, EventArgs(), grouped, group);
    } else {
        std::array<std::any, sizeof...(Args)> values{MakeArg(std::forward<Args>(args))...};
        const EventArgs list(values.data(), values.size());
        if (observed) {
            (NoteEnumFormatter<Args>(), ...);
            BusObserver::Notify(key, list);
        }
        if (handled)
            bus->Send(key, list, grouped, group);
    }
}
} // namespace detail

template <NamedEnum E, class... Args>
void Dispatch(const Object* /*sender*/, E event, Args&&... args) {
    detail::SendEvent(EventKey(event), false, nullptr, std::forward<Args>(args)...);
}

template <NamedEnum E, class... Args>
void DispatchGroup(const Object* /*sender*/, E event, const Object* group, Args&&... args) {
    detail::SendEvent(EventKey(event), true, group, std::forward<Args>(args)...);
}

// Registers the target's published handler of that name; an unknown name (or a class without a
// table) does nothing and reports nothing.
void AddListener(Object* target, EventKey event, std::string_view name, const Object* group = nullptr,
                 int priority = 0, bool interrupt = false);
void RemoveListener(Object* target, EventKey event, std::string_view name);

} // namespace engine
