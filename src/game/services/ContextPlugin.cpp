/*
 * Writes the values stored at construction into the context of each event it is given.
 */
#include "game/services/ContextPlugin.h"

ContextPlugin::ContextPlugin(std::shared_ptr<const ContextData> globalContextData, std::string locale,
                             std::string timezone)
    : globalContextData_(std::move(globalContextData)), locale_(std::move(locale)),
      timezone_(std::move(timezone)) {}

void ContextPlugin::Execute(engine::services::AnalyticsEvent& event) {
    // Setting a named entry on an array or a string would throw, so such a context is replaced by
    // an empty object.
    if (!event.context.is_object())
        event.context = nlohmann::ordered_json::object();
    event.context["locale"] = locale_;
    event.context["timezone"] = timezone_;
    // Written last, so a section replaces an entry of the same name.
    if (globalContextData_)
        for (const auto& [name, section] : *globalContextData_)
            event.context[name] = section;
}
