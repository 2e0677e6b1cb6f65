/*
 * Turns the queue into one Base64 text and back. Encode nests JSON in JSON: each event's
 * properties are dumped to a string inside its record, and the dumped array of records is then
 * encoded whole. Decode undoes the layers in turn and is all or nothing: one bad record gives no
 * queue, and `error` says which.
 */
#include "game/services/SegmentOfflineEventQueue.h"

#include "engine/core/Base64.h"

#include <fmt/format.h>

namespace {
// A stored queue is a flat array of flat records: anything deeper is not ours.
constexpr int kMaxDepth = 64;
} // namespace

// The queue must hold an event: front() on an empty deque is undefined, so check empty() first.
SegmentOfflineEvent SegmentOfflineEventQueue::Dequeue() {
    SegmentOfflineEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

std::string SegmentOfflineEventQueue::Encode() const {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& event : events_) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        record["ActionKey"] = event.ActionKey;
        // Written from `Properties`; the event's own `PropertiesString` is not read here, so
        // changing only that text has no effect on what is stored.
        record["PropertiesString"] = event.Properties.dump();
        records.push_back(std::move(record));
    }
    return engine::Base64::Encode(records.dump());
}

std::optional<SegmentOfflineEventQueue> SegmentOfflineEventQueue::Decode(std::string_view text,
                                                                         std::string& error) {
    auto bytes = engine::Base64::Decode(text, error);
    if (!bytes)
        return std::nullopt;
    bool tooDeep = false;
    // Runs for each parse event. The flag, captured by reference, lets the code after the parse
    // tell excessive nesting from a syntax error.
    auto depthGuard = [&tooDeep](int depth, nlohmann::ordered_json::parse_event_t event,
                                 nlohmann::ordered_json&) {
        if (depth > kMaxDepth && (event == nlohmann::ordered_json::parse_event_t::object_start ||
                                  event == nlohmann::ordered_json::parse_event_t::array_start))
            tooDeep = true;
        return !tooDeep;
    };
    // The final false turns exceptions off, so malformed text comes back as a discarded value.
    auto records = nlohmann::ordered_json::parse(*bytes, depthGuard, false);
    // Tested before the shape, because a rejected nest may also come back discarded and would get
    // the wrong message.
    if (tooDeep) {
        error = fmt::format("the queue is nested deeper than {} levels", kMaxDepth);
        return std::nullopt;
    }
    if (records.is_discarded() || !records.is_array()) {
        error = "the queue is not a JSON array";
        return std::nullopt;
    }
    SegmentOfflineEventQueue queue;
    size_t index = 0;
    for (auto& record : records) {
        ++index;
        // A record that is no object gets end() twice, and the condition below stops at its first
        // test, so neither iterator is dereferenced unless found.
        auto key = record.is_object() ? record.find("ActionKey") : record.end();
        auto properties = record.is_object() ? record.find("PropertiesString") : record.end();
        if (!record.is_object() || key == record.end() || !key->is_string() || properties == record.end() ||
            !properties->is_string()) {
            error = fmt::format("event {} lacks a text \"ActionKey\" or \"PropertiesString\"", index);
            return std::nullopt;
        }
        SegmentOfflineEvent event;
        event.ActionKey = key->get<std::string>();
        event.PropertiesString = properties->get<std::string>();
        tooDeep = false;
        // The inner text is a document of its own, so its depth counts from the start again.
        event.Properties = nlohmann::ordered_json::parse(event.PropertiesString, depthGuard, false);
        if (tooDeep || event.Properties.is_discarded() || !event.Properties.is_object()) {
            error = fmt::format("the properties of event {} (\"{}\") are not a JSON object", index,
                                event.ActionKey);
            return std::nullopt;
        }
        queue.Enqueue(std::move(event));
    }
    return queue;
}
