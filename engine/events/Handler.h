#pragma once
// Handlers: members of engine classes that the bus calls with an event's arguments.
//
// `MakeHandler<&Class::Method>("Method")` names one. A class that offers handlers by name (for
// `AddListener`) derives from `PublishesHandlers` and returns its table. A handler may return a task:
// it is dropped, so it runs on by itself.

#include "engine/events/EventArgs.h"

#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine {

// Runs the handler on the target; false when the arguments do not fit its parameters.
using HandlerInvoke = bool (*)(Object& target, const EventArgs& args);

struct Handler {
    const char* name = "";
    // Identity of the member, for duplicate registrations and removal.
    const void* key = nullptr;
    HandlerInvoke invoke = nullptr;
};

namespace detail {

template <class M>
struct MemberTraits;
template <class C, class R, class... Ps>
struct MemberTraits<R (C::*)(Ps...)> {
    using Class = C;
    using Params = std::tuple<std::remove_cvref_t<Ps>...>;
};
template <class C, class R, class... Ps>
struct MemberTraits<R (C::*)(Ps...) noexcept> : MemberTraits<R (C::*)(Ps...)> {};
template <class C, class R, class... Ps>
struct MemberTraits<R (C::*)(Ps...) const> : MemberTraits<R (C::*)(Ps...)> {};
template <class C, class R, class... Ps>
struct MemberTraits<R (C::*)(Ps...) const noexcept> : MemberTraits<R (C::*)(Ps...)> {};

template <auto Method>
inline constexpr char kHandlerKey = 0;

template <auto Method>
bool InvokeHandler(Object& target, const EventArgs& args) {
    using Traits = MemberTraits<decltype(Method)>;
    using Class = typename Traits::Class;
    using Params = typename Traits::Params;
    static_assert(std::is_base_of_v<Object, Class>, "handlers are members of engine objects");
    Params params{};
    if (!ReadArgs(args, params, std::make_index_sequence<std::tuple_size_v<Params>>()))
        return false;
    std::apply([&](auto&... values) { (void)(static_cast<Class&>(target).*Method)(values...); }, params);
    return true;
}

} // namespace detail

template <auto Method>
constexpr Handler MakeHandler(const char* name) {
    return Handler{name, &detail::kHandlerKey<Method>, &detail::InvokeHandler<Method>};
}

// A class's table from names to members, for registration by name.
class PublishesHandlers {
public:
    virtual std::span<const Handler> PublishedHandlers() const = 0;

protected:
    ~PublishesHandlers() = default;
};

// The handler of that name on the target, or null (also for a class without a table).
inline const Handler* FindHandler(const Object* target, std::string_view name) {
    auto* publisher = dynamic_cast<const PublishesHandlers*>(target);
    if (!publisher)
        return nullptr;
    for (const Handler& handler : publisher->PublishedHandlers())
        if (name == handler.name)
            return &handler;
    return nullptr;
}

} // namespace engine
