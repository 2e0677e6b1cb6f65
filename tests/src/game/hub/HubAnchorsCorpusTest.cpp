// Replays the hub anchors' fuzz corpus: a damaged "hub" ("bad-*") is refused with a message naming
// the file and the field, a sound one gives finite anchors of known buildings.

#include "game/flow/level/LevelSceneSettings.h"
#include "game/hub/HubAnchors.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(HubAnchorsCorpus, ReplaysEverySeed) {
    const auto files = engine::testing::ReadFuzzCorpus("hub_anchors");
    ASSERT_GE(files.size(), 10u);
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        std::string error;
        std::vector<std::string> warnings;
        // A "hub" that is not an array is the settings reader's to refuse.
        const auto settings = LevelSceneSettings::Parse(bytes, name, nullptr, error, warnings);
        if (!settings) {
            EXPECT_TRUE(damaged) << error;
            EXPECT_EQ(error.rfind(name + ": hub", 0), 0u) << error;
            continue;
        }
        const auto anchors = HubAnchors::Parse(settings->hub, name, error);
        EXPECT_EQ(anchors.has_value(), !damaged) << error;
        if (!anchors) {
            EXPECT_EQ(error.rfind(name + ": hub", 0), 0u) << error;
            continue;
        }
        for (const HubAnchor& anchor : anchors->anchors) {
            EXPECT_TRUE(std::isfinite(anchor.at.x) && std::isfinite(anchor.at.y)) << anchor.building;
            EXPECT_TRUE(anchor.size.x > 0 && anchor.size.y > 0 && std::isfinite(anchor.size.x) &&
                        std::isfinite(anchor.size.y))
                << anchor.building;
        }
    }
}

} // namespace
