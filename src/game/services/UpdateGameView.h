#pragma once
// The forced-update view: a short message and one button that sends the player to the store page.
// Once shown it stays; nothing leads past it.

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

#include <string>

// The store addresses of the forced update.
struct AppUpdateSettings {
    // The app's id at the other phone platform's store ("123456789").
    std::string appStoreId;
    std::string appStoreBaseUrl = "https://apps.apple.com/app/id";
    std::string googlePlayBaseUrl = "https://play.google.com/store/apps/details?id=";

    std::string GetGooglePlayUrl() const;
    std::string GetAppStoreUrl() const { return appStoreBaseUrl + appStoreId; }
};

class UpdateGameView : public engine::Behaviour {
public:
    AppUpdateSettings appUpdateSettings;
    engine::Ref<engine::ui::Button> updateButton;

    // Builds the hidden view (canvas, message and button) under a new root object.
    static UpdateGameView* Create();

    void Show();
    void UpdateMyApp();

    void Awake() override;
    void OnDestroy() override;

private:
    int clickId_ = 0;
};
