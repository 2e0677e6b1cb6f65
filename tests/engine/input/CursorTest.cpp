#include "engine/input/Cursor.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class CursorTest : public testing::EngineTest {};

TEST_F(CursorTest, HeadlessTheVisibilityIsRecordedAndEveryTestStartsShown) {
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::setCount(), 0);
    Cursor::SetVisible(false);
    EXPECT_FALSE(Cursor::visible());
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::setCount(), 2);
    Cursor::SetVisible(true);
    EXPECT_TRUE(Cursor::visible());
}

TEST_F(CursorTest, TheStateIsResetBetweenTests) {
    // Runs after the test above in one process: the reset undid its calls.
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::setCount(), 0);
}

} // namespace
} // namespace engine
