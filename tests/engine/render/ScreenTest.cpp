/*
 * Checks that, without a real window, the Screen calls act on a virtual display whose mode comes
 * from the configured 1600x900 window size, and that resolution() follows SetResolution while
 * currentResolution() does not.
 */
#include "engine/render/Screen.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ScreenTest : public engine::testing::EngineTest {
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.windowWidth = 1600;
        config.windowHeight = 900;
        return config;
    }
};

TEST_F(ScreenTest, HeadlessCallsChangeTheVirtualDisplay) {
    EXPECT_EQ(Screen::currentResolution().width, 1600);
    EXPECT_EQ(Screen::currentResolution().height, 900);
    EXPECT_EQ(Screen::currentResolution().refreshRate, 60);
    EXPECT_FALSE(Screen::fullScreen());

    Screen::SetResolution(800, 600, true, 120);
    EXPECT_EQ(Screen::resolution().width, 800);
    EXPECT_EQ(Screen::resolution().height, 600);
    EXPECT_EQ(Screen::resolution().refreshRate, 120);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::currentResolution().width, 1600) << "the display keeps its mode";

    // Leaving full screen changes only the mode; the 800x600 size stays.
    Screen::SetFullScreen(false);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::resolution().width, 800);

    ExpectError("Screen resolution 0x600 refused");
    // A zero width refuses the whole call: the size stays at 800 and the requested full screen is
    // not applied either.
    Screen::SetResolution(0, 600, true, 60);
    EXPECT_EQ(Screen::resolution().width, 800);
    EXPECT_FALSE(Screen::fullScreen());

    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

} // namespace
