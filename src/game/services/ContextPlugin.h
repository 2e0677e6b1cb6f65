#pragma once
// The analytics plug-in that adds the locale, the time zone and the app, device, OS and screen
// sections to every event's context. It runs on the client's worker, so it reads only what it was
// handed when it was made.

#include "engine/services/AnalyticsClient.h"

#include <map>
#include <memory>
#include <string>

class ContextPlugin final : public engine::services::AnalyticsPlugin {
public:
    using ContextData = std::map<std::string, nlohmann::ordered_json>;

    ContextPlugin(std::shared_ptr<const ContextData> globalContextData, std::string locale,
                  std::string timezone);

    void Execute(engine::services::AnalyticsEvent& event) override;

private:
    const std::shared_ptr<const ContextData> globalContextData_;
    const std::string locale_;
    const std::string timezone_;
};
