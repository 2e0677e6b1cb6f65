/*
 * Takes analytics events from the caller's thread and appends them, one JSON object per line, to
 * an outbox file from a worker thread. Track, Screen, Identify and Group feed a shared queue; the
 * worker swaps it out, runs the Before plugins and writes the lines, keeping what could not be
 * written in memory for a later attempt. The queue, counters, plugins and pending error texts are
 * guarded by one mutex, and one condition variable serves both the worker and the waiting calls.
 * Worker errors are stored and logged at the end of a frame. Shutdown makes one last delivery
 * attempt before it joins the worker.
 */
#include "engine/services/LocalAnalyticsClient.h"

#include "engine/core/Log.h"
#include "engine/save/SavePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine::services {

namespace {
// How often the worker looks at its clock while nothing else wakes it.
constexpr auto kClockPoll = std::chrono::milliseconds(10);
} // namespace

// outbox_ is built from configuration_, so configuration_ must stay declared ahead of it in the
// class.
LocalAnalyticsClient::LocalAnalyticsClient(AnalyticsConfiguration configuration)
    : configuration_(std::move(configuration)), outbox_(configuration_.storageFolder / kOutboxPath) {
    // A negative value cast to size_t would become huge, and the queue length would never reach
    // it.
    if (configuration_.flushAt < 1)
        configuration_.flushAt = 1;
    // The first flush interval counts from here; it must be set before the worker starts and reads
    // it.
    lastDelivery_ = Now();
    // The write key stays out of the log: it is the source's credential.
    Log::Info("Analytics: a local stand-in; events are written to \"{}\" and nothing is sent",
              outbox_.string());
    engine_ = Engine::TryCurrent();
    if (engine_)
        slotId_ = engine_->AddSlotHandler(FrameSlot::EndOfFrameTasks, [this] { ReportWorkerErrors(); });
    // Started last, because Work reads the members set above.
    worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

LocalAnalyticsClient::~LocalAnalyticsClient() {
    Shutdown();
}

// In seconds. The worker calls this too, at times with mutex_ held, so a configured clock must
// work on that thread and must not call back into a method that locks.
double LocalAnalyticsClient::Now() const {
    if (configuration_.clock)
        return configuration_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void LocalAnalyticsClient::Track(std::string event, nlohmann::ordered_json properties) {
    Enqueue("track", std::move(event), std::move(properties));
}

void LocalAnalyticsClient::Screen(std::string title, nlohmann::ordered_json properties) {
    Enqueue("screen", std::move(title), std::move(properties));
}

void LocalAnalyticsClient::Identify(std::string userId, nlohmann::ordered_json traits) {
    Enqueue("identify", std::move(userId), std::move(traits));
}

void LocalAnalyticsClient::Group(std::string groupId, nlohmann::ordered_json traits) {
    Enqueue("group", std::move(groupId), std::move(traits));
}

void LocalAnalyticsClient::Enqueue(std::string type, std::string name, nlohmann::ordered_json properties) {
    if (shutDown_) {
        Log::Warning("Analytics: the client has shut down; the {} \"{}\" is not kept", type, name);
        return;
    }
    AnalyticsEvent event;
    event.type = std::move(type);
    event.name = std::move(name);
    // Null, an array or a plain value is dropped, and the event keeps its default properties.
    if (properties.is_object())
        event.properties = std::move(properties);
    event.sequence = nextSequence_++;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(event));
        // Below the threshold nothing is woken: the worker's own polling notices when the interval
        // has passed.
        if (queue_.size() < size_t(configuration_.flushAt))
            return;
    }
    changed_.notify_all();
}

void LocalAnalyticsClient::AddPlugin(std::shared_ptr<AnalyticsPlugin> plugin) {
    if (!plugin)
        return;
    std::lock_guard lock(mutex_);
    plugins_.push_back(std::move(plugin));
}

void LocalAnalyticsClient::Flush() {
    {
        std::lock_guard lock(mutex_);
        flushRequested_ = true;
    }
    changed_.notify_all();
}

void LocalAnalyticsClient::Shutdown() {
    if (shutDown_)
        return;
    // Set before the worker is told to stop, so that Enqueue adds nothing behind its final swap.
    shutDown_ = true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
    // The handler is removed only while the same engine is still current; otherwise the stored
    // pointer is not used.
    if (engine_ && slotId_ != 0 && Engine::TryCurrent() == engine_)
        engine_->RemoveSlotHandler(FrameSlot::EndOfFrameTasks, slotId_);
    slotId_ = 0;
    // The last delivery may have failed after the final frame, so its error is logged here, once
    // the join has made it visible.
    ReportWorkerErrors();
}

void LocalAnalyticsClient::ReportWorkerErrors() {
    std::vector<std::string> errors;
    {
        std::lock_guard lock(mutex_);
        errors.swap(workerErrors_);
    }
    for (auto& error : errors)
        Log::Error("{}", error);
}

uint64_t LocalAnalyticsClient::deliveredCount() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

size_t LocalAnalyticsClient::keptCount() const {
    std::lock_guard lock(mutex_);
    return kept_;
}

bool LocalAnalyticsClient::WaitForDelivered(uint64_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Waiters share changed_ with the worker, which is why it is signalled with notify_all: waking
    // a single thread could pick the wrong one.
    return changed_.wait_for(lock, timeout, [&] { return delivered_ >= count; });
}

bool LocalAnalyticsClient::WaitForKept(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return kept_ == count; });
}

void LocalAnalyticsClient::Work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool stopping = stopping_ || stop.stop_requested();
        // With flushAt 20 and an interval of 30, three queued events wait until 30 seconds after
        // the last attempt, while a twentieth event or a Flush makes them due at once.
        const bool due =
            !queue_.empty() && (flushRequested_ || queue_.size() >= size_t(configuration_.flushAt) ||
                                Now() - lastDelivery_ >= configuration_.flushInterval);
        // Kept events are retried with the next delivery, and once more before the worker ends.
        if (stopping || due || (flushRequested_ && kept_ > 0)) {
            // A swap, so that the main thread never waits while a long queue is moved.
            std::deque<AnalyticsEvent> batch;
            batch.swap(queue_);
            flushRequested_ = false;
            // Deliver locks mutex_ itself and does slow file work, so the lock must be released
            // first. unwritten_ needs no lock, as only the worker touches it; kept_ is its size
            // for other threads.
            lock.unlock();
            if (!batch.empty() || !unwritten_.empty())
                Deliver(std::move(batch));
            lock.lock();
            if (stopping)
                return;
            continue;
        }
        changed_.wait_for(lock, kClockPoll);
    }
}

void LocalAnalyticsClient::Deliver(std::deque<AnalyticsEvent> batch) {
    std::vector<std::shared_ptr<AnalyticsPlugin>> plugins;
    {
        std::lock_guard lock(mutex_);
        plugins = plugins_;
    }
    // Plugins run once per event, on this thread and without the lock; events kept from a failed
    // attempt do not pass through them again.
    for (auto& event : batch)
        for (auto& plugin : plugins)
            if (plugin->type() == AnalyticsPlugin::Type::Before)
                plugin->Execute(event);
    // New events go behind the kept ones, so the file follows the sequence numbers.
    for (auto& event : batch)
        unwritten_.push_back(std::move(event));

    std::string text;
    for (const auto& event : unwritten_) {
        text += OutboxLine(event);
        text += '\n';
    }
    std::string error;
    const bool written = AppendLines(text, error);
    // Set after a failed attempt as well, so a broken outbox is not retried on every poll.
    lastDelivery_ = Now();
    std::lock_guard lock(mutex_);
    if (written) {
        delivered_ += unwritten_.size();
        unwritten_.clear();
        // One error is reported per run of failures; a success arms the report again.
        failureReported_ = false;
    } else if (!failureReported_) {
        failureReported_ = true;
        workerErrors_.push_back(
            fmt::format("Analytics: the outbox \"{}\" cannot be written ({}); {} events are kept in memory",
                        outbox_.string(), error, unwritten_.size()));
    }
    kept_ = unwritten_.size();
    changed_.notify_all();
}

bool LocalAnalyticsClient::AppendLines(const std::string& text, std::string& error) const {
    // The lines name the device and its host: a link must not carry them out of the storage folder.
    try {
        save::CheckStaysInside(outbox_, configuration_.storageFolder, outbox_.string());
    } catch (const save::SavePathError&) {
        error = "it " + std::string(save::kLeadsOutThroughALink);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(outbox_.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // A FIFO in its place would wait for a reader; a link in its place is refused by O_NOFOLLOW.
    const int fd =
        ::open(outbox_.c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a link" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The open descriptor is checked rather than the path, so the answer holds for the very file
    // that is written.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "it is not a regular file";
        return false;
    }
    // From here the stream owns the descriptor and fclose closes it; only when fdopen fails is it
    // closed by hand, after errno has been read.
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The flush must come before fsync, which cannot see bytes still in the stream's buffer.
    ok = std::fflush(file) == 0 && ok;
    ok = ok && ::fsync(fileno(file)) == 0;
    if (!ok)
        error = std::strerror(errno);
    // fclose stands on the left so that it runs even after a failure.
    ok = std::fclose(file) == 0 && ok;
    if (!ok && error.empty())
        error = std::strerror(errno);
    return ok;
}

std::string LocalAnalyticsClient::OutboxLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["sequence"] = event.sequence;
    line["type"] = event.type;
    // A track event gives "event":"level_start", a screen event "name":"menu".
    line[event.type == "track" ? "event" : "name"] = event.name;
    line["properties"] = event.properties;
    line["context"] = event.context;
    // Replacement keeps a stray byte of a caller's text from making the whole line unreadable.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine::services
