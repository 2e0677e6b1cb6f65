// Replays the corpora of the remote-configuration reader and the offline-queue decoder: no input
// may crash, a damaged one ("bad-*") is refused with a reason, a sound one is taken.

#include "engine/services/LocalRemoteConfig.h"
#include "game/services/SegmentOfflineEventQueue.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <functional>
#include <string>

namespace {

// `read` answers whether the input was taken, with the reason when it was not.
void Replay(const std::string& target, const std::function<bool(const std::string&, std::string&)>& read) {
    const auto files = engine::testing::ReadFuzzCorpus(target);
    ASSERT_FALSE(files.empty()) << target;
    for (const auto& [name, bytes, damaged] : files) {
        std::string reason;
        EXPECT_EQ(read(bytes, reason), !damaged) << name << ": " << reason;
        EXPECT_EQ(reason.empty(), !damaged) << name;
    }
}

TEST(PublisherCorpusReplay, RemoteConfig) {
    Replay("remote_config", [](const std::string& bytes, std::string& reason) {
        return engine::services::LocalRemoteConfig::ParseServerFile(bytes, reason).has_value();
    });
}

TEST(PublisherCorpusReplay, OfflineQueue) {
    Replay("offline_queue", [](const std::string& bytes, std::string& reason) {
        auto queue = SegmentOfflineEventQueue::Decode(bytes, reason);
        if (queue) {
            std::string again;
            EXPECT_TRUE(SegmentOfflineEventQueue::Decode(queue->Encode(), again)) << again;
        }
        return queue.has_value();
    });
}

} // namespace
