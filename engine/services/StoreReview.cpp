/*
 * Makes review managers from a factory held in an engine module, or the local kind when none is
 * set.
 */
#include "engine/services/StoreReview.h"

#include "engine/core/Engine.h"
#include "engine/services/LocalStoreReview.h"

namespace engine::services {

namespace {
struct StoreReviewFactory final : EngineModule {
    StoreReview::Factory factory;
};
} // namespace

std::string_view ToString(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::NotSupported:
        return "NotSupported";
    case ReviewErrorCode::NetworkError:
        return "NetworkError";
    case ReviewErrorCode::StoreNotFound:
        return "StoreNotFound";
    case ReviewErrorCode::InvalidRequest:
        return "InvalidRequest";
    case ReviewErrorCode::InternalError:
        return "InternalError";
    }
    // Reached only by a number cast to the enum that matches no named code.
    return "?";
}

std::unique_ptr<StoreReview> StoreReview::Create() {
    auto& slot = Engine::Current().GetModule<StoreReviewFactory>();
    // Calling an empty std::function would throw, so it is tested first.
    if (slot.factory)
        return slot.factory();
    return std::make_unique<LocalStoreReview>();
}

void StoreReview::SetFactory(Factory factory) {
    // Affects later Create calls only; managers already made stay as they are.
    Engine::Current().GetModule<StoreReviewFactory>().factory = std::move(factory);
}

} // namespace engine::services
