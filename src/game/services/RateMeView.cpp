/*
 * Builds the prompt in code as a template and runs a copy of it until it is destroyed. Awake hooks
 * up the buttons and reports the view; each button handler reports its click, then starts the
 * store review, opens the help page or closes. The review path waits for the store twice and must
 * check after each wait that the prompt still stands. Closing goes through ClosePopup, and the
 * focus and pause callbacks reach it by way of ReturnToGame.
 */
#include "game/services/RateMeView.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/services/StoreReview.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/RateMeSettings.h"

namespace {

using Json = nlohmann::ordered_json;

// The lambda exists to run the registration during static initialization; the bool only gives it
// something to initialize.
const bool kTemplate = [] {
    engine::Template::Register(RateMeView::kTemplatePath, "Rate Me View", &RateMeView::BuildTemplate);
    return true;
}();

engine::ui::RectTransform* Place(engine::GameObject* object, engine::Vector2 position, engine::Vector2 size) {
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// The label covers the whole button, so its raycastTarget is switched off to keep the text from
// taking the clicks meant for the button.
engine::ui::Button* MakeButton(engine::GameObject& root, const char* name, const char* caption, float y) {
    engine::GameObject* object = engine::GameObject::Create(name, root.transform());
    Place(object, {0, y}, {360, 72});
    object->AddComponent<engine::ui::Image>()->color = engine::Color(0.25f, 0.4f, 0.7f, 1);
    engine::GameObject* label = engine::GameObject::Create("Label", object->transform());
    Place(label, {0, 0}, {360, 72});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->text = caption;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return object->AddComponent<engine::ui::Button>();
}

} // namespace

std::shared_ptr<engine::Template> RateMeView::LoadTemplate() {
    // Called from the manager, this also keeps the registration above in a program that names
    // nothing else of this file.
    return engine::Template::Load(kTemplatePath);
}

// The buttons are 72 high and stand 90 apart, which leaves a gap of 18 between them. The view sits
// on the root itself and viewRoot points there, so closing removes the canvas with everything
// under it.
void RateMeView::BuildTemplate(engine::GameObject& root) {
    root.AddComponent<engine::ui::Canvas>()->sortingOrder = 90;
    engine::GameObject* panel = engine::GameObject::Create("Panel", root.transform());
    Place(panel, {0, 0}, {560, 420});
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0.1f, 0.1f, 0.14f, 0.95f);
    engine::GameObject* message = engine::GameObject::Create("Message", root.transform());
    Place(message, {0, 140}, {520, 80});
    auto* text = message->AddComponent<engine::ui::Text>();
    text->text = "Enjoying the game? Please rate it!";
    text->alignment = engine::TextAnchor::MiddleCenter;

    auto* view = root.AddComponent<RateMeView>();
    view->leaveRatingButton = MakeButton(root, "Leave Rating Button", "Leave Rating", 40);
    view->contactUsButton = MakeButton(root, "Contact Us Button", "Contact Us", -50);
    view->closeButton = MakeButton(root, "Close Button", "Close", -140);
    view->viewRoot = &root;
}

// The handlers capture this view, so their ids are kept for OnDestroy to remove them again.
void RateMeView::Awake() {
    if (auto* button = leaveRatingButton.Get())
        leaveId_ = button->onClick.Add([this] { LeaveRating(); });
    if (auto* button = contactUsButton.Get())
        contactId_ = button->onClick.Add([this] { ContactUs(); });
    if (auto* button = closeButton.Get())
        closeId_ = button->onClick.Add([this] { OnClosePopupClick(); });
    // Must come before the event below, which would otherwise carry the field's initial value.
    if (SegmentAPI* api = SegmentAPI::Instance())
        eventSource = api->GetEventSource();
    Send(SegmentAPI::Actions::InGameReviewViewed,
         {{"eventSource", eventSource}, {"screenName", CUSTOM_SCREEN_NAME}});
}

void RateMeView::OnDestroy() {
    if (auto* button = leaveRatingButton.Get())
        button->onClick.Remove(leaveId_);
    if (auto* button = contactUsButton.Get())
        button->onClick.Remove(contactId_);
    if (auto* button = closeButton.Get())
        button->onClick.Remove(closeId_);
}

// Without an analytics instance the event is dropped, and the prompt works on as usual.
void RateMeView::Send(SegmentAPI::Actions action, Json properties) {
    if (SegmentAPI* api = SegmentAPI::Instance())
        api->Track(action, std::move(properties));
}

// The click is reported at once, before the store has answered. The prompt stays open while the
// review routine runs.
void RateMeView::LeaveRating() {
    Send(SegmentAPI::Actions::InGameReviewClicked,
         {{"eventSource", eventSource}, {"buttonText", "Leave Rating"}, {"screenName", CUSTOM_SCREEN_NAME}});
    ReviewRoutine().Forget();
}

engine::Task<void> RateMeView::ReviewRoutine() {
    // Held as a local of the coroutine, so the review object lives through both waits.
    auto review = engine::services::StoreReview::Create();
    const auto request = co_await review->RequestReviewFlow();
    // The prompt may have closed while the store answered.
    if (removed())
        co_return;
    // The info is dereferenced below, so a reply without an error but also without info counts as
    // a failure too.
    if (request.error != engine::services::ReviewErrorCode::NoError || !request.info) {
        engine::Log::Error("Rate me: the review flow could not be requested: {}",
                           engine::services::ToString(request.error));
        ClosePopup(false);
        co_return;
    }
    const auto launched = co_await review->LaunchReviewFlow(*request.info);
    // The second wait gives the prompt another chance to close, so the check is repeated before
    // any member is touched.
    if (removed())
        co_return;
    if (launched != engine::services::ReviewErrorCode::NoError) {
        engine::Log::Error("Rate me: the review flow could not be launched: {}",
                           engine::services::ToString(launched));
        ClosePopup(false);
        co_return;
    }
    // Set only after a launch without an error. ReturnToGame reads it to decide whether a
    // submitted review is reported. This path leaves the prompt open, unlike the two failures
    // above.
    hasViewedNativeRateMeModal = true;
    Send(SegmentAPI::Actions::InGameReviewViewed,
         {{"eventSource", eventSource}, {"buttonText", "Leave Rating"}, {"screenName", NATIVE_SCREEN_NAME}});
}

void RateMeView::ContactUs() {
    Send(SegmentAPI::Actions::InGameReviewClicked,
         {{"eventSource", eventSource}, {"buttonText", "Contact Us"}, {"screenName", CUSTOM_SCREEN_NAME}});
    auto settings = RateMeSettings::Load();
    // If no asset is loaded, a default-built settings object supplies the address.
    engine::Application::OpenURL(settings ? settings->helpPageUrl : RateMeSettings().helpPageUrl);
    ClosePopup(false);
}

void RateMeView::OnClosePopupClick() {
    ClosePopup(true);
}

// Only the Close button passes true. "Contact Us" has already reported its own click, and a failed
// review or a return to the game is no click on Close.
void RateMeView::ClosePopup(bool logEvent) {
    if (logEvent)
        Send(SegmentAPI::Actions::InGameReviewClicked,
             {{"eventSource", eventSource}, {"buttonText", "Close"}, {"screenName", CUSTOM_SCREEN_NAME}});
    if (engine::GameObject* root = viewRoot.Get())
        engine::Destroy(root);
}

void RateMeView::OnApplicationFocus(bool focus) {
    if (focus)
        ReturnToGame();
}

void RateMeView::OnApplicationPause(bool paused) {
    if (!paused)
        ReturnToGame();
}

// One return can arrive both as focus gained and as pause ended; isClosing lets only the first
// through, so the review is not reported twice. Without the store's dialog having been shown, the
// prompt closes with no submitted event.
void RateMeView::ReturnToGame() {
    if (isClosing)
        return;
    isClosing = true;
    if (hasViewedNativeRateMeModal && !hasSubmittedRating) {
        hasSubmittedRating = true;
        Send(SegmentAPI::Actions::InGameReviewSubmitted,
             {{"eventSource", eventSource}, {"screenName", CUSTOM_SCREEN_NAME}});
    }
    ClosePopup(false);
}
