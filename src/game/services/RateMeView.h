#pragma once
// The rate-me prompt: leave a rating (the store's in-app review flow), contact us, or close; each step
// is reported to the publisher's analytics. A prompt that showed the store's dialog counts the
// player's return to the game as a submitted review, and any return closes it.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/services/SegmentAPI.h"

#include <string>

class RateMeView : public engine::Behaviour {
public:
    static constexpr const char* CUSTOM_SCREEN_NAME = "Custom Load Screen";
    static constexpr const char* NATIVE_SCREEN_NAME = "Native Load Screen";
    static constexpr const char* kTemplatePath = "Publisher/Rate Me View";

    engine::Ref<engine::ui::Button> leaveRatingButton;
    engine::Ref<engine::ui::Button> contactUsButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::GameObject> viewRoot;
    std::string eventSource = "re_de_vadi";
    bool hasViewedNativeRateMeModal = false;
    bool hasSubmittedRating = false;
    bool isClosing = false;

    void LeaveRating();
    void ContactUs();
    void OnClosePopupClick();
    void ClosePopup(bool logEvent);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;

    // Fills a template copy: the canvas, the panel, the message and the three buttons.
    static void BuildTemplate(engine::GameObject& root);
    // The registered template of the view.
    static std::shared_ptr<engine::Template> LoadTemplate();

private:
    engine::Task<void> ReviewRoutine();
    void ReturnToGame();
    void Send(SegmentAPI::Actions action, nlohmann::ordered_json properties);

    int leaveId_ = 0;
    int contactId_ = 0;
    int closeId_ = 0;
};
