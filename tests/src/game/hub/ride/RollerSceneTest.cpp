// The ride scenes as the builder makes them from the shipped courses: the ending's launcher, the worm
// hole, its way out and its star are placed and wired to the rider's presentation, hidden until the
// ending shows them.

#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/hub/ride/RollerCourse.h"
#include "game/hub/ride/RollerScene.h"
#include "game/hub/ride/course/RollerTrackRenderer.h"
#include "game/hub/ride/rider/RollerZuriAnimation.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class RollerSceneTest : public engine::testing::EngineTest {};

TEST_F(RollerSceneTest, BothRidesPlaceTheLauncherAndTheWormHoleHiddenUntilTheEnding) {
    const std::filesystem::path folder =
        std::filesystem::path(ZURI_SOURCE_DIR) / "content" / RollerCourse::kFolder;
    for (const char* file : {"Roller Coaster 1.json", "Roller Coaster 2.json"}) {
        SCOPED_TRACE(file);
        std::string error;
        std::vector<std::string> warnings;
        const auto course = RollerCourse::ReadFile(folder / file, error, warnings);
        ASSERT_TRUE(course) << error;
        RollerScene::Register(*course);
        engine::SceneManager::LoadScene(course->scene, engine::LoadSceneMode::Single);
        StepFrames(2);
        auto* animation = engine::GameObject::FindObjectOfType<RollerZuriAnimation>();
        ASSERT_NE(animation, nullptr);
        engine::Transform* launcher = animation->launcherTF.Get();
        engine::Transform* hole = animation->wormHoleTF.Get();
        engine::Transform* star = animation->starNode.Get();
        RollerTrackRenderer* path = animation->pathGenerator.Get();
        ASSERT_TRUE(launcher && hole && star && path && animation->lookTargetEndPose.Get());
        EXPECT_FALSE(launcher->gameObject()->activeSelf());
        EXPECT_FALSE(hole->gameObject()->activeSelf());
        EXPECT_FALSE(star->gameObject()->activeSelf());
        EXPECT_FALSE(path->gameObject()->activeSelf());
        EXPECT_EQ(hole->localScale().x, 0);
        EXPECT_GT(animation->wormHoleScaleMax, 0);
        EXPECT_NE(path->spline.Get(), nullptr);
        // Ahead of the rider and travelling with it, the star beyond and above the hole.
        const engine::Transform* rider = animation->transform();
        EXPECT_EQ(hole->parent(), rider);
        EXPECT_GT(hole->localPosition().z, 0);
        EXPECT_GT(star->localPosition().z, hole->localPosition().z);
        EXPECT_GT(star->localPosition().y, hole->localPosition().y);
    }
}

} // namespace
