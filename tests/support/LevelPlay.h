#pragma once
// The game's level-play fixture: the game's character classes and the shipped character files
// registered, the cat and the toast built from their templates, and every event and sound of the
// run recorded, so that a test observes play only through positions, events and sounds.

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

class PlayerToast;
class PlayerZuri;

namespace engine::testing {

class LevelPlayTest : public EngineTest {
protected:
    struct EventRecord {
        int64_t frame = 0;
        // "GameEvent.KillPlayer".
        std::string name;
        std::string args;
    };

    void SetUp() override;
    void TearDown() override;

    // From the shipped "Characters/Cat" (or "Characters/Copy Cat") and "Characters/Toast".
    PlayerZuri* SpawnCat(Vector3 position, const char* path = "Characters/Cat");
    PlayerToast* SpawnToast(Vector3 position);

    const std::vector<EventRecord>& events() const { return events_; }
    // How often the event of that name ("GameEvent.KillPlayer") was sent.
    int EventCount(const std::string& name) const;
    // How often a sound event of that name was posted.
    static int SoundPosts(const std::string& name);

private:
    std::vector<EventRecord> events_;
    int observer_ = -1;
};

} // namespace engine::testing
