/*
 * Exercises a map that iterates in the order keys were first inserted, comparing that order
 * through the Keys helper after assigning, erasing, copying and moving. Lookups are checked beside
 * the order, because an erase or a copy has to leave both the sequence and the key search right.
 */
#include "engine/core/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Map = engine::OrderedMap<std::string, int>;

std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

TEST(OrderedMapTest, KeepsInsertionOrderThroughAssignAndErase) {
    Map map;
    map["c"] = 1;
    map["a"] = 2;
    map.insert_or_assign("b", 3);
    // Assigning to a present key changes its value in place, so "c" stays first with 4.
    map.insert_or_assign("c", 4);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(map.at("c"), 4);
    EXPECT_FALSE(map.try_emplace("a", 9).second);
    EXPECT_EQ(map.at("a"), 2);

    EXPECT_EQ(map.erase("a"), 1u);
    EXPECT_EQ(map.erase("a"), 0u);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "b"}));
    // An erased key has lost its place: "a" comes back at the end, behind "b".
    map["a"] = 5;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "b", "a"}));
    auto next = map.erase(map.find("c"));
    EXPECT_EQ(next->first, "b");
    EXPECT_EQ(map.size(), 2u);
    EXPECT_FALSE(map.contains("c"));
    EXPECT_EQ(map.find("c"), map.end());
    EXPECT_THROW(map.at("c"), std::out_of_range);
}

TEST(OrderedMapTest, CopiesAreIndependentAndStillFindTheirKeys) {
    Map original{{"x", 1}, {"y", 2}};
    Map copy = original;
    copy["y"] = 20;
    copy.erase("x");
    EXPECT_EQ(original.at("y"), 2);
    EXPECT_TRUE(original.contains("x"));
    EXPECT_EQ(copy.at("y"), 20);
    Map moved = std::move(copy);
    moved["z"] = 3;
    EXPECT_EQ(Keys(moved), (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(moved.find("y")->second, 20);
    original = moved;
    EXPECT_EQ(original, moved);
    EXPECT_NE(original, (Map{{"z", 3}, {"y", 20}})) << "equality includes the order";
}

TEST(OrderedMapTest, ManyKeysKeepOrderAfterErasingEveryOther) {
    engine::OrderedMap<int, int> map;
    // 10007 is prime, so the 10000 keys are all different and come in scrambled order: 0, 7919,
    // 5831 and so on. Erasing the even i leaves the values 1, 3, 5 up to 9999.
    for (int i = 0; i < 10000; ++i)
        map[(i * 7919) % 10007] = i;
    for (int i = 0; i < 10000; i += 2)
        map.erase((i * 7919) % 10007);
    int expected = 1;
    for (const auto& [key, value] : map) {
        ASSERT_EQ(value, expected);
        ASSERT_EQ(map.at(key), value);
        expected += 2;
    }
    EXPECT_EQ(map.size(), 5000u);
}

} // namespace
