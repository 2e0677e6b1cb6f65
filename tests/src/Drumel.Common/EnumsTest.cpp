/*
 * Pins the numbers behind the shared enums and the rules of the direction helpers. The enum tests
 * compare chosen values, then walk the GameEvent table for gaps. The direction tests go from a
 * direction to its vector and opposite, back from a vector to a direction, and then through the
 * bit masks. Many cases use values that no enumerator has, because the helpers must give a defined
 * answer for those too.
 */
#include "Drumel.Common/Direction.h"
#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "tween/GameEventBasic.h"

#include <gtest/gtest.h>

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using D = DirectionExtention;

namespace {

TEST(SharedEnums, SpotValuesAreFixed) {
    // Changing the order of an enum or inserting a value moves the numbers after it, and these
    // checks then fail.
    EXPECT_EQ(static_cast<int32_t>(GameEvent::ButtonPromptShow), 0);
    EXPECT_EQ(static_cast<int32_t>(GameEvent::KillPlayer), 41);
    EXPECT_EQ(static_cast<int32_t>(GameEvent::ShowDialog), 119);
    EXPECT_EQ(static_cast<int32_t>(GameEvent::SlowMotionToggle), 151);
    EXPECT_EQ(static_cast<int32_t>(EnterWorldBaseReason::SkinHint), 10);
    EXPECT_EQ(static_cast<int32_t>(EnterWorldBaseReason::MiniGamesHint), 11);
    EXPECT_EQ(static_cast<int32_t>(DirectionMask::BACK), 64);
    EXPECT_EQ(static_cast<int32_t>(GameEventBasic::LevelNext), 4);
    EXPECT_EQ(static_cast<int32_t>(TapEvent::RequestLogin), 2);
    EXPECT_EQ(static_cast<int32_t>(GameMode::CartPlay), 14);
    EXPECT_EQ(static_cast<int32_t>(Alignment::Vertical), 2);
    // Checked when compiling, so a change of the underlying type stops the build.
    static_assert(std::is_same_v<std::underlying_type_t<GameEvent>, int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<Direction>, int32_t>);
}

TEST(SharedEnums, GameEventHas152ValuesWithoutGaps) {
    const engine::EnumInfo& info = EnumInfoOf(GameEvent{});
    // Asserted first because the loop reads entries by index. Entry i must hold the value i, so a
    // gap, a duplicate or a wrong order fails.
    ASSERT_EQ(info.count, 152u);
    for (size_t i = 0; i < info.count; ++i)
        EXPECT_EQ(info.entries[i].value, static_cast<int32_t>(i)) << info.entries[i].name;
    EXPECT_EQ(engine::EnumName(GameEvent::KillPlayer), "GameEvent.KillPlayer");
    // A number without an enumerator gives an empty name.
    EXPECT_EQ(EnumInfoOf(EnterWorldBaseReason{}).NameOf(9), "") << "9 is not used";
}

TEST(SharedEnums, ZeroAndNoneAreOneValue) {
    EXPECT_EQ(Direction::ZERO, Direction::None);
    EXPECT_EQ(DirectionMask::ZERO, DirectionMask::None);
}

TEST(Directions, VectorsAndOpposites) {
    EXPECT_EQ(D::GetVector2(Direction::LEFT), Vector2Int(-1, 0));
    EXPECT_EQ(D::GetVector2(Direction::DOWN), Vector2Int(0, -1));
    // FORWARD and BACK lie along z, which a two-dimensional vector cannot hold, so both give zero.
    // The three-dimensional form keeps them apart.
    EXPECT_EQ(D::GetVector2(Direction::FORWARD), Vector2Int(0, 0));
    EXPECT_EQ(D::GetVector2(Direction::BACK), Vector2Int(0, 0));
    EXPECT_TRUE(Vector3::ExactlyEquals(D::GetVector3(Direction::BACK), Vector3(0, 0, -1)));
    // No direction has the value 9, and the result is the zero vector.
    EXPECT_TRUE(Vector3::ExactlyEquals(D::GetVector3(static_cast<Direction>(9)), Vector3(0, 0, 0)));
    // Going there and back returns the same direction. None and numbers outside the enum give
    // None.
    const std::pair<Direction, Direction> opposites[] = {
        {Direction::LEFT, Direction::RIGHT},
        {Direction::RIGHT, Direction::LEFT},
        {Direction::UP, Direction::DOWN},
        {Direction::DOWN, Direction::UP},
        {Direction::FORWARD, Direction::BACK},
        {Direction::BACK, Direction::FORWARD},
        {Direction::None, Direction::None},
        {static_cast<Direction>(7), Direction::None},
        {static_cast<Direction>(-3), Direction::None},
    };
    for (auto [direction, opposite] : opposites)
        EXPECT_EQ(D::GetOpposite(direction), opposite) << static_cast<int>(direction);
    EXPECT_TRUE(D::IsOppositeTo(Direction::UP, Direction::DOWN));
    EXPECT_TRUE(D::IsOppositeTo(Direction::BACK, Direction::FORWARD));
    EXPECT_FALSE(D::IsOppositeTo(Direction::UP, Direction::LEFT));
    // None is its own opposite in the table above, yet it does not count as opposite to itself
    // here.
    EXPECT_FALSE(D::IsOppositeTo(Direction::None, Direction::None));
}

TEST(Directions, GetDirectionOfVectors) {
    struct Case2 {
        Vector2 v;
        Direction expected;
    };
    // The larger part decides, and a tie goes to the vertical: (1, 1) is UP and (3, 0.5) is RIGHT.
    // A zero vector gives DOWN, and so does (5e-6, 0), whose x is too small to count.
    const Case2 cases2[] = {
        {{0, 0}, Direction::DOWN},  {{1, 1}, Direction::UP},       {{1, -1}, Direction::DOWN},
        {{-1, 1}, Direction::UP},   {{3, 0.5f}, Direction::RIGHT}, {{-3, 0.5f}, Direction::LEFT},
        {{0, -2}, Direction::DOWN}, {{0.1f, 5}, Direction::UP},    {{5e-6f, 0}, Direction::DOWN},
    };
    for (const Case2& c : cases2)
        EXPECT_EQ(D::GetDirection(c.v), c.expected) << c.v.x << "," << c.v.y;
    EXPECT_EQ(D::GetDirection(Vector2Int(-4, 1)), Direction::LEFT);
    EXPECT_EQ(D::GetDirection(Vector2Int(0, 0)), Direction::DOWN);
    struct Case3 {
        Vector3 v;
        Direction expected;
    };
    // The three-dimensional form asks for a part of nearly 1: 0.99 is enough, 0.98 is not, and
    // larger values such as 2 pass. When x and z both qualify, as in (-1, 0, 1), x wins. Zero
    // gives None here, not DOWN.
    const Case3 cases3[] = {
        {{2, 0, 0}, Direction::RIGHT},  {{0.5f, 0, 0}, Direction::None},  {{0, 0, -1}, Direction::BACK},
        {{0, 0.99f, 0}, Direction::UP}, {{0, 0.98f, 0}, Direction::None}, {{-1, 0, 1}, Direction::LEFT},
        {{0, 0, 0}, Direction::None},
    };
    for (const Case3& c : cases3)
        EXPECT_EQ(D::GetDirection(c.v), c.expected) << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(Directions, MasksShiftByTheValueModulo32) {
    // Bits 2 and 8, so the mask is 10.
    DirectionMask mask = DirectionMask::LEFT | DirectionMask::UP;
    EXPECT_TRUE(D::Contain(mask, Direction::UP));
    EXPECT_FALSE(D::Contain(mask, Direction::DOWN));
    // Removing a direction that is not in the mask changes nothing.
    EXPECT_EQ(D::Remove(mask, Direction::DOWN), mask);
    EXPECT_EQ(D::Remove(mask, Direction::UP), DirectionMask::LEFT);
    EXPECT_EQ(D::Add(DirectionMask::None, Direction::BACK), DirectionMask::BACK);
    EXPECT_EQ(D::Bit(Direction::RIGHT), DirectionMask::RIGHT);
    // Values outside 1..6 stay defined: 33 & 31 is 1, -31 & 31 is 1, 31 is the sign bit.
    EXPECT_EQ(D::Bit(static_cast<Direction>(33)), static_cast<DirectionMask>(2));
    EXPECT_EQ(D::Bit(static_cast<Direction>(-31)), static_cast<DirectionMask>(2));
    // The shift by 31 reaches the sign bit, so the mask is a negative number and Contain must
    // still find the bit.
    EXPECT_TRUE(D::Contain(static_cast<DirectionMask>(static_cast<int32_t>(0x80000000u)),
                           static_cast<Direction>(31)));
    // 32 & 31 is 0, so this asks for bit 0, which a mask of 10 does not have.
    EXPECT_FALSE(D::Contain(mask, static_cast<Direction>(32)));
    mask |= DirectionMask::BACK;
    EXPECT_EQ(static_cast<int32_t>(mask), 2 + 8 + 64);
    EXPECT_EQ(mask & DirectionMask::UP, DirectionMask::UP);
}

} // namespace
