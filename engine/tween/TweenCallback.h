#pragma once
// A callback of a tween, held inside the tween's slot. A callable of up to kInlineSize bytes that moves
// without throwing (a lambda capturing a Ref and a little more, or a whole std::function) is stored in
// place, so starting a tween with its callbacks allocates nothing; a larger one goes to the heap, as a
// std::function would put it. An empty std::function or a null function pointer is kept as given and
// throws std::bad_function_call when called, as it did before.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class TweenCallback;

template <class R, class... Args>
class TweenCallback<R(Args...)> {
public:
    static constexpr size_t kInlineSize = 48;
    static constexpr size_t kAlign = alignof(void*);

    TweenCallback() noexcept = default;

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenCallback> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) TweenCallback(F&& callable) {
        using Stored = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored>) {
            if (callable == nullptr)
                return;
        }
        if constexpr (kFitsInline<Stored>) {
            ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
            ops_ = &kInlineOps<Stored>;
        } else {
            ::new (static_cast<void*>(storage_)) Stored*(new Stored(std::forward<F>(callable)));
            ops_ = &kHeapOps<Stored>;
        }
    }

    TweenCallback(TweenCallback&& other) noexcept : ops_(other.ops_) {
        if (ops_)
            ops_->relocate(storage_, other.storage_);
        other.ops_ = nullptr;
    }

    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            ops_ = other.ops_;
            if (ops_)
                ops_->relocate(storage_, other.storage_);
            other.ops_ = nullptr;
        }
        return *this;
    }

    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;

    ~TweenCallback() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // True when the callable sits in the slot itself (for tests of the no-allocation promise).
    bool storedInline() const noexcept { return ops_ && ops_->storedInline; }

    R operator()(Args... args) const {
        if (!ops_)
            throw std::bad_function_call();
        return ops_->invoke(const_cast<std::byte*>(storage_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        // Moves the callable from `from` into `to` and ends it at `from`.
        void (*relocate)(void* to, void* from) noexcept;
        void (*destroy)(void* storage) noexcept;
        bool storedInline;
    };

    template <class Stored>
    static constexpr bool
        kFitsInline = sizeof(Stored) <= kInlineSize &&
                      alignof(Stored) <= kAlign&& std::is_nothrow_move_constructible_v<Stored>;

    template <class Stored>
    static constexpr Ops kInlineOps{
        [](void* storage, Args&&... args) -> R {
            return std::invoke(*static_cast<Stored*>(storage), std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept {
            Stored* source = static_cast<Stored*>(from);
            ::new (to) Stored(std::move(*source));
            source->~Stored();
        },
        [](void* storage) noexcept { static_cast<Stored*>(storage)->~Stored(); },
        true,
    };

    template <class Stored>
    static constexpr Ops kHeapOps{
        [](void* storage, Args&&... args) -> R {
            return std::invoke(**static_cast<Stored**>(storage), std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept { ::new (to) Stored*(*static_cast<Stored**>(from)); },
        [](void* storage) noexcept { delete *static_cast<Stored**>(storage); },
        false,
    };

    void Reset() noexcept {
        if (ops_)
            ops_->destroy(storage_);
        ops_ = nullptr;
    }

    alignas(kAlign) std::byte storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

} // namespace engine
