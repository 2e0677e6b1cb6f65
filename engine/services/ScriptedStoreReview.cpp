/*
 * Answers both review steps from a script shared by all instances the installed factory makes.
 * Each step is noted before the wait and its error code read after it, so a test can still change
 * the code meanwhile.
 */
#include "engine/services/ScriptedStoreReview.h"

#include "engine/async/Waits.h"

namespace engine::services {

void ScriptedStoreReview::Install(std::shared_ptr<Script> script) {
    StoreReview::SetFactory([script] { return std::make_unique<ScriptedStoreReview>(script); });
}

Task<ReviewFlowResult> ScriptedStoreReview::RequestReviewFlow() {
    // This copy keeps the script alive across the wait, even if the object goes first.
    auto script = script_;
    script->calls.push_back("request");
    co_await DelayFrame(script->frames);
    ReviewFlowResult result;
    result.error = script->requestError;
    if (result.error == ReviewErrorCode::NoError)
        result.info = ReviewInfo{"scripted"};
    co_return result;
}

Task<ReviewErrorCode> ScriptedStoreReview::LaunchReviewFlow(ReviewInfo /*info*/) {
    auto script = script_;
    script->calls.push_back("launch");
    co_await DelayFrame(script->frames);
    co_return script->launchError;
}

} // namespace engine::services
