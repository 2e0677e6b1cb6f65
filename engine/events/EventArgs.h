#pragma once
// Event arguments travel by position in an array on the sender's stack (`std::any` keeps small types
// in place). A typed parameter reads the exact type, an arithmetic widening (int to float or double,
// float to double), or for `T*` and `Ref<T>` a downcast of an object argument (a removed object reads
// as none). A missing argument reads as the default (false, 0, none, empty text); extra ones are
// ignored; any other mismatch makes the handler skip.

#include "engine/core/Object.h"

#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

// How engine objects travel: by pointer, read again at each handler.
struct ObjectArg {
    Object* object = nullptr;
};

class EventArgs {
public:
    EventArgs() = default;
    EventArgs(const std::any* data, size_t size) : data_(data), size_(size) {}
    size_t size() const { return size_; }
    const std::any& operator[](size_t index) const { return data_[index]; }

private:
    const std::any* data_ = nullptr;
    size_t size_ = 0;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
std::any MakeArg(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return ObjectArg{};
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
        return ObjectArg{const_cast<Object*>(static_cast<const Object*>(value))};
    } else if constexpr (IsRef<D>::value) {
        return ObjectArg{const_cast<Object*>(static_cast<const Object*>(value.Get()))};
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                         std::is_same_v<D, std::string_view>) {
        return std::string(value);
    } else {
        return std::any(std::forward<T>(value));
    }
}

template <class U>
bool ReadObject(const std::any& arg, U*& out) {
    const auto* object = std::any_cast<ObjectArg>(&arg);
    if (!object)
        return false;
    if (!object->object || object->object->removed()) {
        out = nullptr;
        return true;
    }
    out = dynamic_cast<U*>(object->object);
    return out != nullptr;
}

template <class P>
bool ReadArg(const EventArgs& args, size_t index, P& out) {
    if (index >= args.size()) {
        out = P{};
        return true;
    }
    const std::any& arg = args[index];
    if (const P* exact = std::any_cast<P>(&arg)) {
        out = *exact;
        return true;
    }
    if constexpr (std::is_pointer_v<P> &&
                  std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>) {
        std::remove_cv_t<std::remove_pointer_t<P>>* object = nullptr;
        if (!ReadObject(arg, object))
            return false;
        out = object;
        return true;
    } else if constexpr (IsRef<P>::value) {
        typename IsRef<P>::Target* object = nullptr;
        if (!ReadObject(arg, object))
            return false;
        out = P(object);
        return true;
    } else if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) {
        if (const int* i = std::any_cast<int>(&arg)) {
            out = static_cast<P>(*i);
            return true;
        }
        if constexpr (std::is_same_v<P, double>) {
            if (const float* f = std::any_cast<float>(&arg)) {
                out = *f;
                return true;
            }
        }
        return false;
    } else {
        return false;
    }
}

template <class Tuple, size_t... I>
bool ReadArgs(const EventArgs& args, Tuple& params, std::index_sequence<I...>) {
    return (ReadArg(args, I, std::get<I>(params)) && ...);
}

} // namespace detail

} // namespace engine
