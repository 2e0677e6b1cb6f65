/*
 * Both calls wait a frame before refusing, so callers go through their asynchronous path, and no
 * review info is ever handed out.
 */
#include "engine/services/LocalStoreReview.h"

#include "engine/async/Waits.h"

namespace engine::services {

Task<ReviewFlowResult> LocalStoreReview::RequestReviewFlow() {
    co_await NextFrame();
    co_return ReviewFlowResult{ReviewErrorCode::NotSupported, std::nullopt};
}

Task<ReviewErrorCode> LocalStoreReview::LaunchReviewFlow(ReviewInfo /*info*/) {
    co_await NextFrame();
    co_return ReviewErrorCode::NotSupported;
}

} // namespace engine::services
