// Replays the corpora of the remote-configuration reader and the offline-queue decoder: no input
// may crash, a damaged one ("bad-*") is refused with a reason, a sound one is taken.

#include "engine/services/LocalRemoteConfig.h"
#include "game/services/SegmentOfflineEventQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// `read` answers whether the input was taken, with the reason when it was not.
void Replay(const std::string& target, const std::function<bool(const std::string&, std::string&)>& read) {
    const fs::path folder = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz" / target;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool damaged = file.filename().string().rfind("bad-", 0) == 0;
        std::string reason;
        EXPECT_EQ(read(bytes, reason), !damaged) << file.filename() << ": " << reason;
        EXPECT_EQ(reason.empty(), !damaged) << file.filename();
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
