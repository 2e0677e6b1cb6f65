// A picture of the cat and the toast side by side, drawn headless as their presentation builds them,
// kept beside the built program as "artifacts/cat_and_toast.png".

#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "support/EngineTest.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <filesystem>
#include <optional>
#include <string>

using namespace engine;

namespace {

class SideBySideTest : public engine::testing::EngineTest {};

TEST_F(SideBySideTest, TheCatAndTheToastAreDrawnSideBySide) {
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
    auto* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1.5f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.15f, 0.18f, 0.25f, 1);
    GameObject* cat = GameObject::Create("Cat");
    cat->transform()->SetPosition({-1, 0, 0});
    cat->AddComponent<PlayerAnimation>();
    GameObject* toast = GameObject::Create("Toast");
    toast->transform()->SetPosition({1, 0, 0});
    toast->AddComponent<ToastPlayerAnimation>();

    std::optional<RenderSystem::Picture> shot;
    const int64_t frame = Time::frameCount() + 3;
    ASSERT_TRUE(RenderSystem::Get().RequestPicture(
        frame, [&shot](const RenderSystem::Picture& picture) { shot = picture; }));
    StepFrames(4);
    ASSERT_TRUE(shot.has_value());
    // Both halves hold something other than the background.
    auto painted = [&](int from, int to) {
        int count = 0;
        for (int y = 0; y < shot->height; ++y)
            for (int x = from; x < to; ++x) {
                const Color32 pixel = shot->pixels[static_cast<size_t>(y) * shot->width + x];
                count += pixel.r > 150 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(painted(0, shot->width / 2), 50) << "the cat";
    EXPECT_GT(painted(shot->width / 2, shot->width), 50) << "the toast";
    const std::filesystem::path folder = std::filesystem::path(ZURI_BINARY).parent_path() / "artifacts";
    std::filesystem::create_directories(folder);
    std::string reason;
    EXPECT_TRUE(shot->Save(folder / "cat_and_toast.png", reason)) << reason;
}

TEST_F(SideBySideTest, TheCharactersAreDrawnOverAGadgetsLookMadeAfterThem) {
    // A gadget's look of the level's default order, made after the characters and standing where they
    // stand, as a portal or a sensor does when a character walks into it.
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
    auto* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1.5f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 1);
    GameObject* cat = GameObject::Create("Cat");
    cat->transform()->SetPosition({-1, 0, 0});
    cat->AddComponent<PlayerAnimation>();
    GameObject* toast = GameObject::Create("Toast");
    toast->transform()->SetPosition({1, 0, 0});
    toast->AddComponent<ToastPlayerAnimation>();
    GameObject* gadget = GameObject::Create("Gadget Look");
    gadget->transform()->SetPosition({0, 0, 0});
    auto* square = gadget->AddComponent<SpriteRenderer>();
    square->size = {4, 1.4f};
    square->color = Color(0, 0, 1, 1);

    std::optional<RenderSystem::Picture> shot;
    const int64_t frame = Time::frameCount() + 3;
    ASSERT_TRUE(RenderSystem::Get().RequestPicture(
        frame, [&shot](const RenderSystem::Picture& picture) { shot = picture; }));
    StepFrames(4);
    ASSERT_TRUE(shot.has_value());
    // Each half shows its character's warm colours over the blue square, not the square alone.
    auto warm = [&](int from, int to) {
        int count = 0;
        for (int y = 0; y < shot->height; ++y)
            for (int x = from; x < to; ++x) {
                const Color32 pixel = shot->pixels[static_cast<size_t>(y) * shot->width + x];
                count += pixel.r > 150 && pixel.b < 150 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(warm(0, shot->width / 2), 50) << "the cat";
    EXPECT_GT(warm(shot->width / 2, shot->width), 50) << "the toast";
}

} // namespace
