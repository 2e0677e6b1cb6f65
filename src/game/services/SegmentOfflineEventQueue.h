#pragma once
// Analytics events tracked while the device was offline, oldest first, and their stored form: Base64
// of a JSON array of {"ActionKey", "PropertiesString"} kept in the preferences.

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

struct SegmentOfflineEvent {
    // The event's wire name.
    std::string ActionKey;
    // The properties as JSON text; made when the queue is stored.
    std::string PropertiesString;
    // Rebuilt from `PropertiesString` when the queue is read back.
    nlohmann::ordered_json Properties = nlohmann::ordered_json::object();
};

class SegmentOfflineEventQueue {
public:
    void Enqueue(SegmentOfflineEvent event) { events_.push_back(std::move(event)); }
    SegmentOfflineEvent Dequeue();
    size_t Count() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    const std::deque<SegmentOfflineEvent>& events() const { return events_; }

    // The stored text. Throws nlohmann::json::exception when a property cannot be written as JSON
    // (text that is not UTF-8).
    std::string Encode() const;
    // The queue of a stored text, or nothing with `error` set; every event's `Properties` rebuilt.
    static std::optional<SegmentOfflineEventQueue> Decode(std::string_view text, std::string& error);

private:
    std::deque<SegmentOfflineEvent> events_;
};
