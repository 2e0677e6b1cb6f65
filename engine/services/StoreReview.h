#pragma once
// The store's in-app review flow: ask for a review flow, then launch it with what the request gave;
// each step answers with an error code on the main loop. `Create` makes a review manager of the
// engine's current kind (the local one unless a test set another).

#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

enum class ReviewErrorCode {
    NoError,
    NotSupported,
    NetworkError,
    StoreNotFound,
    InvalidRequest,
    InternalError
};

std::string_view ToString(ReviewErrorCode code);

struct ReviewInfo {
    std::string token;
};

struct ReviewFlowResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
};

class StoreReview {
public:
    using Factory = std::function<std::unique_ptr<StoreReview>()>;

    virtual ~StoreReview() = default;
    virtual Task<ReviewFlowResult> RequestReviewFlow() = 0;
    virtual Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) = 0;

    static std::unique_ptr<StoreReview> Create();
    // For the running engine; empty restores the local kind.
    static void SetFactory(Factory factory);
};

} // namespace engine::services
