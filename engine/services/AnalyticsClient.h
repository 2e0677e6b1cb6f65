#pragma once
// An event-analytics client: track, screen, identify and group calls that pass through the
// "before" plug-ins on the client's own thread and are then delivered; `Shutdown` delivers what is
// still queued before it returns.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine::services {

struct AnalyticsEvent {
    // "track", "screen", "identify" or "group".
    std::string type;
    // The event's name, the screen's title, the user id or the group id.
    std::string name;
    // Properties or traits.
    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    nlohmann::ordered_json context = nlohmann::ordered_json::object();
    // The order of the call within the run, from 1.
    uint64_t sequence = 0;
};

class AnalyticsPlugin {
public:
    enum class Type { Before };
    virtual ~AnalyticsPlugin() = default;
    virtual Type type() const { return Type::Before; }
    // Runs on the client's worker thread, so it may read only what no other thread changes.
    virtual void Execute(AnalyticsEvent& event) = 0;
};

struct AnalyticsConfiguration {
    // Identifies the source to the service; a secret, never written to the log.
    std::string writeKey;
    // The client keeps its files below this folder.
    std::filesystem::path storageFolder;
    // Delivery starts once this many events wait...
    int flushAt = 20;
    // ...or once this many seconds of `clock` passed since the last delivery.
    double flushInterval = 30;
    // Seconds; called on the worker thread, so it must be safe there. Empty: a steady real clock.
    std::function<double()> clock;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    virtual void Track(std::string event, nlohmann::ordered_json properties) = 0;
    virtual void Screen(std::string title, nlohmann::ordered_json properties) = 0;
    virtual void Identify(std::string userId, nlohmann::ordered_json traits) = 0;
    virtual void Group(std::string groupId, nlohmann::ordered_json traits) = 0;
    virtual void AddPlugin(std::shared_ptr<AnalyticsPlugin> plugin) = 0;
    // Asks for delivery of everything queued now, without waiting for it.
    virtual void Flush() = 0;
    virtual void Shutdown() = 0;
};

} // namespace engine::services
