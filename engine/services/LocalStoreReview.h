#pragma once
// The review flow of this machine, which has no store: every request answers NotSupported one
// frame later, in desktop and phone-platform runs alike.

#include "engine/services/StoreReview.h"

namespace engine::services {

class LocalStoreReview final : public StoreReview {
public:
    Task<ReviewFlowResult> RequestReviewFlow() override;
    Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) override;
};

} // namespace engine::services
