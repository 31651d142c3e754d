#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Group2D.h"
#include "platform/RectShape.h"
#include "platform/ScenePool.h"
#include "platform/SceneWriter.h"

namespace {
std::shared_ptr<RectShape> Rect(double x)
{
    auto rect = ScenePool::Make<RectShape>();
    rect->X = x;
    return rect;
}

std::vector<double> Places(const Group2D& group)
{
    std::vector<double> places;
    for (const auto& item : group.Items()) places.push_back(item->X);
    return places;
}
}  // namespace

// A drawn shape may be shared by many groups: a group hands its items out
// only to read.
static_assert(std::is_same_v<decltype(std::declval<const Group2D&>().Item(0)), const std::shared_ptr<const Object2D>&>);
static_assert(std::is_same_v<decltype(std::declval<const Group2D&>().Items())::element_type,
                             const std::shared_ptr<const Object2D>>);

// A group keeps its first items in itself and the rest in a block of the
// pool: items stay in order while it grows, copies hold the same items and
// change apart from it, and an item past the last is an error.
TEST(Group2D, KeepsItsItemsInOrderWhateverTheirNumber)
{
    Group2D group;
    group.Append(nullptr);
    EXPECT_EQ(group.Count(), 0u);
    std::vector<double> expected;
    for (int i = 0; i < 40; ++i) {
        group.Append(Rect(i));
        expected.push_back(i);
        ASSERT_EQ(Places(group), expected) << i;
    }
    EXPECT_THROW(group.Item(40), std::out_of_range);
    EXPECT_EQ(group.Item(39)->X, 39);

    Group2D copy(group);
    copy.X = 5;
    copy.Append(Rect(100));
    EXPECT_EQ(copy.Count(), 41u);
    EXPECT_EQ(group.Count(), 40u);
    EXPECT_EQ(copy.Item(7), group.Item(7));
    EXPECT_EQ(group.X, 0);

    Group2D small;
    small.Append(Rect(-1));
    small = group;
    EXPECT_EQ(Places(small), expected);
    small = small;
    EXPECT_EQ(Places(small), expected);
    group = Group2D();
    EXPECT_EQ(group.Count(), 0u);
    EXPECT_EQ(Places(small), expected);

    small.Clear();
    EXPECT_EQ(small.Count(), 0u);
    small.Reserve(3);
    small.Append(Rect(1));
    EXPECT_EQ(SceneWriter::Dump(small),
              "group at(0.00,0.00)\n"
              "  rect c(1.00,0.00) size(0.00x0.00) border(#000000,100.00%,1.00) fill(#000000,100.00%)\n");
}

// Blocks of the scene pool do not overlap, keep the alignment of shapes,
// and are handed out again once released, in chunk after chunk; blocks too
// large for the pool and blocks released on another thread are fine too.
TEST(ScenePool, HandsOutSeparateBlocksAndTakesThemBack)
{
    std::vector<std::pair<std::uintptr_t, std::size_t>> blocks;
    for (int round = 0; round < 3; ++round) {
        blocks.clear();
        for (std::size_t i = 0; i < 20000; ++i) {
            const std::size_t bytes = 1 + (i * 37) % 1400;
            void* block = ScenePool::Allocate(bytes);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
            std::memset(block, static_cast<int>(i & 0xFF), bytes);
            blocks.emplace_back(reinterpret_cast<std::uintptr_t>(block), bytes);
        }
        std::set<std::pair<std::uintptr_t, std::size_t>> sorted(blocks.begin(), blocks.end());
        std::uintptr_t end = 0;
        for (const auto& [start, bytes] : sorted) {
            EXPECT_GE(start, end);
            end = start + bytes;
        }
        for (const auto& [start, bytes] : blocks) ScenePool::Release(reinterpret_cast<void*>(start), bytes);
    }

    auto kept = ScenePool::Make<RectShape>();
    kept->Width = 3;
    std::thread([&kept] { kept.reset(); }).join();
    EXPECT_FALSE(kept);
    ScenePool::Release(nullptr, 16);
    auto after = ScenePool::Make<RectShape>();
    EXPECT_EQ(after->Width, 0);
}
