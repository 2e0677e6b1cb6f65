#pragma once
// The analytics client of this machine: a call copies its event into a queue and returns; one
// worker thread runs the plug-ins and appends each event as one JSON line to
// "<storage>/analytics/outbox.jsonl". Written to the outbox is as far as delivery goes here.

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::services {

class LocalAnalyticsClient final : public AnalyticsClient {
public:
    static constexpr const char* kOutboxPath = "analytics/outbox.jsonl";

    // Call on the main thread of a running engine: worker failures are logged there.
    explicit LocalAnalyticsClient(AnalyticsConfiguration configuration);
    ~LocalAnalyticsClient() override;
    LocalAnalyticsClient(const LocalAnalyticsClient&) = delete;
    LocalAnalyticsClient& operator=(const LocalAnalyticsClient&) = delete;

    void Track(std::string event, nlohmann::ordered_json properties) override;
    void Screen(std::string title, nlohmann::ordered_json properties) override;
    void Identify(std::string userId, nlohmann::ordered_json traits) override;
    void Group(std::string groupId, nlohmann::ordered_json traits) override;
    void AddPlugin(std::shared_ptr<AnalyticsPlugin> plugin) override;
    void Flush() override;
    // Stops the worker once it has written everything queued (or kept it after a failed write).
    void Shutdown() override;

    const std::filesystem::path& outboxPath() const { return outbox_; }
    // Events written to the outbox so far.
    uint64_t deliveredCount() const;
    // Events that could not be written yet and are kept for the next delivery.
    size_t keptCount() const;
    // Waits (in real time) until `count` events have been written; false on time-out.
    bool WaitForDelivered(uint64_t count, std::chrono::milliseconds timeout) const;
    // Waits (in real time) until exactly `count` events are kept after a failed write; false on time-out.
    bool WaitForKept(size_t count, std::chrono::milliseconds timeout) const;

    // One event's outbox line.
    static std::string OutboxLine(const AnalyticsEvent& event);

private:
    void Enqueue(std::string type, std::string name, nlohmann::ordered_json properties);
    void Work(std::stop_token stop);
    // Worker side: runs the plug-ins over `batch`, then writes it and everything kept before it.
    void Deliver(std::deque<AnalyticsEvent> batch);
    bool AppendLines(const std::string& text, std::string& error) const;
    double Now() const;
    // Main thread: logs what the worker could not log itself.
    void ReportWorkerErrors();

    AnalyticsConfiguration configuration_;
    std::filesystem::path outbox_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<AnalyticsEvent> queue_;
    std::vector<std::shared_ptr<AnalyticsPlugin>> plugins_;
    std::vector<std::string> workerErrors_;
    bool flushRequested_ = false;
    bool stopping_ = false;
    uint64_t delivered_ = 0;
    size_t kept_ = 0;

    // Worker only: events that passed the plug-ins but are not yet written, oldest first.
    std::vector<AnalyticsEvent> unwritten_;
    bool failureReported_ = false;
    double lastDelivery_ = 0;

    // Main thread only.
    uint64_t nextSequence_ = 1;
    bool shutDown_ = false;
    int slotId_ = 0;
    Engine* engine_ = nullptr;
    std::jthread worker_;
};

} // namespace engine::services
