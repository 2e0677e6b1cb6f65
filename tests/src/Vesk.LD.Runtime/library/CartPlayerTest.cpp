// A cart played in the real editor scene: the list copied at the start, the moves clamped (last on the
// first level replays it, a jump below the start plays the first, past the end leaves), the browse
// screen back after the last level, moves ignored outside the cart, an empty cart that starts
// nothing, and a play (from a cell or a cart) that fails part-way and leaves the browse screen usable.

#include "Vesk.LD.Runtime/library/CartPlayer.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/GameObject.h"
#include "support/EditorScene.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace engine;

namespace {

class CartPlayerTest : public engine::testing::EditorSceneTest {
protected:
    void OpenCart() {
        for (const char* name : {"A", "B", "C"})
            CopyShippedLevel("W01/L01", name);
        OpenEditor();
        // The scene's own player: a second one would answer every cart event too.
        cart_ = GameObject::FindObjectOfType<CartPlayer>();
        ASSERT_NE(cart_, nullptr);
    }
    // Sends the event and steps until the flow it started has ended.
    template <typename... Args>
    void Send(LDEvent event, Args&&... args) {
        Dispatch(nullptr, event, std::forward<Args>(args)...);
        StepFrames(1);
        ASSERT_TRUE(Settle());
    }
    std::string Playing() const {
        return session()->LoadedLevelData ? session()->LoadedLevelData->name : std::string();
    }
    CartPlayer* cart_ = nullptr;
};

TEST_F(CartPlayerTest, MovesAreClampedAndThePastTheEndLeavesTheCart) {
    OpenCart();
    Send(LDEvent::CartPlay, MainFolder().string(), 0);
    ASSERT_EQ(GameLauncher::GameMode, GameMode::CartPlay);
    const std::vector<std::string> order = cart_->levelNameList;
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(Playing(), order[0]);
    EXPECT_FALSE(GameLauncher::InLoadingState);

    // Reading a folder under a running cart refills the library's list, not the cart's.
    LdDataManager::levelNameList.clear();
    struct Move {
        LDEvent event;
        int index;
        int expected;
    };
    for (const Move& move : {Move{LDEvent::PlayLastCartLevel, 0, 0}, Move{LDEvent::PlayCartLevel, -2, 0},
                             Move{LDEvent::PlayNextCartLevel, 0, 1}, Move{LDEvent::PlayCartLevel, 2, 2}}) {
        SCOPED_TRACE(move.expected);
        if (move.event == LDEvent::PlayCartLevel)
            Send(move.event, move.index);
        else
            Send(move.event);
        EXPECT_EQ(cart_->levelIndex, move.expected);
        EXPECT_EQ(GameLauncher::GameMode, GameMode::CartPlay);
        EXPECT_EQ(Playing(), order[static_cast<std::size_t>(move.expected)]);
    }
    Send(LDEvent::PlayNextCartLevel);
    EXPECT_EQ(cart_->levelIndex, 3);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    EXPECT_EQ(TraceOf("curtain").back(), "curtain hide");

    // Outside the cart the moves are not heard.
    Send(LDEvent::PlayLastCartLevel);
    EXPECT_EQ(cart_->levelIndex, 3);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);

    // A jump far past the end of a running cart leaves it too.
    Send(LDEvent::CartPlayWithFilter, std::vector<std::string>{"C", "A"}, 1);
    EXPECT_EQ(Playing(), "A");
    Send(LDEvent::PlayCartLevel, 7);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
}

TEST_F(CartPlayerTest, AnEmptyCartStartsNothing) {
    OpenCart();
    const std::size_t curtains = TraceOf("curtain").size();
    Send(LDEvent::CartPlayWithFilter, std::vector<std::string>{}, 0);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    EXPECT_EQ(TraceOf("curtain").size(), curtains);
    const auto notices = TraceOf("notice");
    EXPECT_NE(
        std::find_if(notices.begin(), notices.end(),
                     [](const std::string& line) { return line.find("Cart is empty") != std::string::npos; }),
        notices.end());
}

// Breaks the last step of loading a level, which every play flow takes.
class BrokenFlow : public LdEditFlowControl {
public:
    void PostLoadLevelProcess() override { throw std::runtime_error("the hook broke"); }
};

TEST_F(CartPlayerTest, APlayThatFailsPartWayLeavesTheBrowseScreenAsItWas) {
    OpenCart();
    session()->editFlowControl = GameObject::Create("Broken Flow")->AddComponent<BrokenFlow>();
    const std::vector<std::pair<const char*, std::function<void()>>> flows = {
        {"a cell", [] { Dispatch(nullptr, LDEvent::PlayLevelFromCell, std::string("A")); }},
        {"a cart",
         [] {
             Dispatch(nullptr, LDEvent::CartPlayWithFilter, std::vector<std::string>{"A", "B"}, 0);
         }},
    };
    for (const auto& [what, start] : flows) {
        ExpectError("the hook broke");
        start();
        StepFrames(1);
        // The cart's flow waits a little between its steps.
        EXPECT_TRUE(StepUntil(
            [] { return GameLauncher::GameMode == GameMode::LdBrowse && !GameLauncher::InLoadingState; },
            640))
            << what << " mode " << static_cast<int>(GameLauncher::GameMode);
        EXPECT_FALSE(GameLauncher::InLoadingState) << what;
        EXPECT_EQ(TraceOf("curtain").back(), "curtain hide") << what;
    }
}

} // namespace
