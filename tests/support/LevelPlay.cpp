#include "support/LevelPlay.h"

#include "engine/audio/SoundEngine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/platformer/CharacterFile.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterClasses.h"

namespace engine::testing {

void LevelPlayTest::SetUp() {
    EngineTest::SetUp();
    ZuriCharacterClasses::Register();
    platformer::CharacterFile::RegisterAll();
    observer_ = BusObserver::Add([this](EventKey event, const EventArgs& args) {
        events_.push_back({Time::frameCount(), event.ToString(), BusObserver::FormatArgs(args)});
    });
}

void LevelPlayTest::TearDown() {
    if (observer_ >= 0)
        BusObserver::Remove(observer_);
    observer_ = -1;
    EngineTest::TearDown();
}

PlayerZuri* LevelPlayTest::SpawnCat(Vector3 position, const char* path) {
    std::shared_ptr<Template> source = Template::Load(path);
    if (!source)
        return nullptr;
    return Instantiate(*source, position, Quaternion::identity())->GetComponent<PlayerZuri>();
}

PlayerToast* LevelPlayTest::SpawnToast(Vector3 position) {
    std::shared_ptr<Template> source = Template::Load("Characters/Toast");
    if (!source)
        return nullptr;
    return Instantiate(*source, position, Quaternion::identity())->GetComponent<PlayerToast>();
}

int LevelPlayTest::EventCount(const std::string& name) const {
    int count = 0;
    for (const EventRecord& record : events_)
        count += record.name == name;
    return count;
}

int LevelPlayTest::SoundPosts(const std::string& name) {
    int count = 0;
    for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
        count += record.operation == "post" && record.name == name;
    return count;
}

} // namespace engine::testing
