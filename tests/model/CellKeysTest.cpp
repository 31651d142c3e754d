#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/CellKeys.h"
#include "model/Field.h"
#include "model/TaskText.h"

// The renderers read by CellKeys what the generators write with TaskText.
TEST(CellKeys, ReadWhatTheGeneratorsWrite)
{
    const CellKeys keys = {"n1", "op1", "h2_v3", "missing"};
    std::string content;
    TaskText::AppendContent(content, "h2_v3", std::int64_t{-12});
    TaskText::AppendContent(content, "n1", "7");
    TaskText::AppendContent(content, "op1", "\xC3\x97");
    std::array<std::string, 4> values = {"old", "old", "old", "old"};
    keys.ReadValues(content, values);
    EXPECT_EQ(values, (std::array<std::string, 4>{"7", "\xC3\x97", "-12", ""}));

    std::string visibility;
    TaskText::AppendVisibility(visibility, "n1", true);
    TaskText::AppendVisibility(visibility, "op1", false);
    TaskText::Append(visibility, TaskText::Part::Visibility, "h2_v3", "tRuE");
    std::array<std::shared_ptr<Field>, 4> cells = {std::make_shared<Field>(), std::make_shared<Field>(),
                                                   std::make_shared<Field>(), std::make_shared<Field>()};
    keys.ReadVisibility(visibility, cells);
    EXPECT_TRUE(cells[0]->ContentVisible);
    EXPECT_FALSE(cells[1]->ContentVisible);
    EXPECT_TRUE(cells[2]->ContentVisible);
    EXPECT_FALSE(cells[3]->ContentVisible);  // a missing element hides its cell
}

// A kind may keep more slots than it has cells, or fewer cells than keys;
// only the cells both have are read, and cells not made yet are left alone.
TEST(CellKeys, OnlyTheCellsBothHaveAreRead)
{
    const CellKeys keys(3, [](std::size_t cell) { return "c" + std::to_string(cell); });
    std::string content;
    for (const char* name : {"c0", "c1", "c2"}) TaskText::AppendContent(content, name, name);
    std::array<std::string, 4> more = {"", "", "", "kept"};
    keys.ReadValues(content, more);
    EXPECT_EQ(more, (std::array<std::string, 4>{"c0", "c1", "c2", "kept"}));
    std::array<std::string, 2> fewer;
    keys.ReadValues(content, fewer);
    EXPECT_EQ(fewer, (std::array<std::string, 2>{"c0", "c1"}));

    std::array<std::shared_ptr<Field>, 3> cells = {std::make_shared<Field>(), nullptr, std::make_shared<Field>()};
    keys.ReadVisibility("", cells);
    EXPECT_FALSE(cells[0]->ContentVisible);
    EXPECT_EQ(cells[1], nullptr);
    EXPECT_FALSE(cells[2]->ContentVisible);
}
