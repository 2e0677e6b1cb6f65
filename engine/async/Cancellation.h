#pragma once
// Cancellation: a source and its tokens share one flag. There are no callbacks: a wait polls its
// token at its own tick. The default token never cancels.

#include <memory>
#include <stdexcept>

namespace engine {

// Thrown out of a `co_await` whose wait was cancelled: the code after it does not run.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancellationState {
    bool cancelled = false;
    bool disposed = false;
};
} // namespace detail

class CancellationToken {
public:
    // Never cancels.
    CancellationToken() = default;

    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    // True once the source it came from was disposed.
    bool IsSourceDisposed() const { return state_ && state_->disposed; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested())
            throw OperationCanceled();
    }
    // A token that is cancelled already.
    static CancellationToken Canceled() {
        static const auto state =
            std::make_shared<detail::CancellationState>(detail::CancellationState{true});
        return CancellationToken(state);
    }

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
        return a.state_ == b.state_;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() { state_->cancelled = true; }
    bool IsCancellationRequested() const { return state_->cancelled; }
    // Marks the source as done with; its tokens keep their state.
    void Dispose() { state_->disposed = true; }
    bool IsDisposed() const { return state_->disposed; }
    // True while a token of it is held somewhere: only then can a cancel be seen.
    bool HasTokens() const { return state_.use_count() > 1; }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

} // namespace engine
