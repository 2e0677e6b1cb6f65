// The board's splash: its surf sound starts with it and stops whenever it hides, also when it goes,
// and the shared material's edge is put back then.

#include "game/hub/ride/rider/RollerPlayerSplash.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/LevelPlay.h"

#include <memory>

using engine::GameObject;

namespace {

// Drives the splash through Play, Hide and destruction, and counts the start and stop posts of its
// looping surf sound. The rule under test is that a start is matched by one stop, however the
// splash ends. The fixture owns the material the splash animates, so its edge can still be read
// after the splash is gone.
class RollerPlayerSplashTest : public engine::testing::LevelPlayTest {
protected:
    RollerPlayerSplash* Splash() {
        GameObject* object = GameObject::Create("Splash");
        splash = object->AddComponent<RollerPlayerSplash>();
        splash->mainMesh = object->AddComponent<engine::MeshRenderer>();
        splash->material = material;
        splash->splashStart = 0.2f;
        // The edge begins at the same value as splashStart, so a larger one later means the splash
        // has moved it.
        material->SetFloat("_ShapeEdge", 0.2f);
        StepFrames(1);
        return splash;
    }
    static int Starts() { return SoundPosts("Play_sfx_roller_ski"); }
    static int Stops() { return SoundPosts("Stop_sfx_roller_ski"); }

    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
    RollerPlayerSplash* splash = nullptr;
};

TEST_F(RollerPlayerSplashTest, TheSurfSoundStopsWheneverTheSplashHides) {
    Splash();
    splash->Hide();
    // Hiding a splash that never played must not post a stop.
    EXPECT_EQ(Stops(), 0);
    splash->Play();
    EXPECT_EQ(Starts(), 1);
    EXPECT_TRUE(splash->mainMesh->enabled());
    StepSeconds(0.5);
    EXPECT_GT(material->GetFloat("_ShapeEdge"), 0.2f);
    splash->Hide();
    // The second call finds it already hidden and posts no second stop.
    splash->Hide();
    EXPECT_EQ(Stops(), 1);
    EXPECT_FALSE(splash->mainMesh->enabled());
    const float edge = material->GetFloat("_ShapeEdge");
    // Half a second on, the edge has not moved: hiding also ends the animation that drives it.
    StepSeconds(0.5);
    EXPECT_EQ(material->GetFloat("_ShapeEdge"), edge);
}

TEST_F(RollerPlayerSplashTest, GoingMidSplashStopsTheSoundAndPutsTheSharedEdgeBack) {
    Splash();
    splash->Play();
    StepSeconds(0.5);
    // No Hide comes first, so the component's own clean-up has to stop the sound and restore the
    // edge.
    engine::DestroyImmediate(splash->gameObject());
    EXPECT_EQ(Stops(), 1);
    EXPECT_EQ(material->GetFloat("_ShapeEdge"), 0.2f);
    StepSeconds(1);
    EXPECT_EQ(material->GetFloat("_ShapeEdge"), 0.2f);
}

TEST_F(RollerPlayerSplashTest, WithoutAMaterialNothingPlays) {
    Splash();
    splash->material = nullptr;
    // Switched off by hand, so the mesh cannot make the splash look shown before Play is tried.
    splash->mainMesh->SetEnabled(false);
    splash->Play();
    EXPECT_EQ(Starts(), 0);
    EXPECT_FALSE(splash->shown());
}

} // namespace
