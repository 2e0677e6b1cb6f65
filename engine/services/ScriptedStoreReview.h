#pragma once
// A review flow for tests: each step answers the code its script names after the script's frames,
// and the script records the steps asked for ("request", "launch").

#include "engine/services/StoreReview.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::services {

class ScriptedStoreReview final : public StoreReview {
public:
    struct Script {
        ReviewErrorCode requestError = ReviewErrorCode::NoError;
        ReviewErrorCode launchError = ReviewErrorCode::NoError;
        int frames = 1;
        std::vector<std::string> calls;
    };

    explicit ScriptedStoreReview(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    // Makes every `StoreReview::Create` of the running engine answer from the one script.
    static void Install(std::shared_ptr<Script> script);

    Task<ReviewFlowResult> RequestReviewFlow() override;
    Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) override;

private:
    std::shared_ptr<Script> script_;
};

} // namespace engine::services
