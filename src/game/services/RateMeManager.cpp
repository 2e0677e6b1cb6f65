/*
 * Awake resolves the settings and the template, turns the minutes into whole seconds and starts a
 * delay that ends in ShowPopup. ShowPopup can also be called directly and makes a new prompt on
 * each call.
 */
#include "game/services/RateMeManager.h"

#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "game/services/RateMeView.h"

#include <limits>

namespace {
engine::Ref<RateMeManager> gInstance;
const bool kReset = engine::StaticReset::Register([] { RateMeManager::ResetStatics(); });
} // namespace

void RateMeManager::ResetStatics() {
    gInstance = nullptr;
}

RateMeManager* RateMeManager::Instance() {
    return gInstance.Get();
}

void RateMeManager::Awake() {
    gInstance = this;
    engine::SceneManager::MarkPersistent(transform()->root()->gameObject());
    if (!rateMeSettings)
        rateMeSettings = RateMeSettings::Load();
    if (!viewTemplate)
        viewTemplate = RateMeView::LoadTemplate();
    // A missing settings asset counts as 0 minutes, so no prompt is scheduled.
    const float minutes = rateMeSettings ? rateMeSettings->ShowRateMeAfterMinutes : 0.0f;
    if (minutes > 0) {
        // Whole seconds, the fraction cut off; saturated, since a plain conversion of a huge value is
        // undefined.
        const float seconds = minutes * 60.0f;
        // The default 10 minutes give 600 seconds, and 1.51 minutes give 90. As a float the int
        // maximum rounds up to 2147483648, so every value below it fits an int.
        DelayShowPopup(seconds >= float(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : int(seconds))
            .Forget();
    }
}

void RateMeManager::OnDestroy() {
    // A manager that a later one has replaced must not clear the newer instance.
    if (gInstance.Identity() == this)
        gInstance = nullptr;
}

engine::Task<void> RateMeManager::DelayShowPopup(int seconds) {
    // Widened before the multiplication, since an int would overflow above 2147483 seconds.
    co_await engine::Delay(int64_t(seconds) * 1000, destroyToken());
    ShowPopup();
}

void RateMeManager::ShowPopup() {
    if (!viewTemplate) {
        engine::Log::Error("Rate me: the prompt's template \"{}\" is missing", RateMeView::kTemplatePath);
        return;
    }
    engine::Log::Info("Rate me: showing the prompt");
    engine::Instantiate(*viewTemplate);
}
