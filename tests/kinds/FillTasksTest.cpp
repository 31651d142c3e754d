/*
 * Checks how FillFourTasks fills the four tasks of a worksheet record from a pair of generator
 * callbacks. Each attempt calls Content, then calls Visibility on that content. A content equal to
 * an earlier task's content, ignoring letter case, is drawn again, while equal visibility texts
 * are accepted. FillFourTasks returns false and leaves the record as it was when one task uses up
 * GenerationFailed::AttemptLimit draws or when Content throws GenerationFailed; otherwise it
 * returns true with all four tasks stored.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "kinds/FillTasks.h"
#include "support/OldTasks.h"

namespace {

using ItemKinds::FillFourTasks;

// A generator that answers contents from a script and numbers its
// visibility texts, logging every call in order.
struct ScriptedOperations {
    // Scripted answers for Content, handed out in order starting at index next.
    std::vector<std::string> contents = {};
    // Index of the next scripted content; after a run it tells how many contents were drawn.
    std::size_t next = 0;
    // Counts Visibility calls; the n-th call returns "vn", so a stored visibility shows which
    // attempt produced it.
    int visibilityCalls = 0;
    // Every call in the order made, so a test can check that each Content is followed by the
    // Visibility of that same content.
    std::vector<std::string> log = {};

    TaskOperations Operations()
    {
        TaskOperations operations;
        // The lambdas capture this, so the returned operations must not outlive the generator.
        operations.Content = [this] {
            log.push_back("content");
            // Running out of script throws GenerationFailed, which lets a test give FillFourTasks
            // a generator that fails midway.
            if (next == contents.size()) throw GenerationFailed();
            return contents[next++];
        };
        operations.Visibility = [this](const std::string& content) {
            log.push_back("visibility of " + content);
            return "v" + std::to_string(++visibilityCalls);
        };
        return operations;
    }
};

// Reports the task number with any mismatch, since all four tasks are checked through the same
// call.
void ExpectTask(LB_WorksheetItems_Row& record, int task, const std::string& content, const std::string& visibility)
{
    EXPECT_EQ(record.Content(task), content) << "task " << task;
    EXPECT_EQ(record.ContentVisible(task), visibility) << "task " << task;
}

TEST(FillFourTasks, RedrawsEachTaskWhileItsContentRepeatsAnEarlierOne)
{
    // Task 1 takes c1 at once; task 2 rejects c1 and takes c2; task 3 rejects c1 and c2 and takes
    // c3; task 4 takes c4 on its fourth try, so ten contents are drawn.
    ScriptedOperations generator{.contents = {"c1", "c1", "c2", "c1", "c2", "c3", "c1", "c2", "c3", "c4"}};
    LB_WorksheetItems_Row record = WithOldTasks({});

    EXPECT_TRUE(FillFourTasks(record, generator.Operations()));

    // Each task keeps the visibility drawn right after its stored content.
    ExpectTask(record, 1, "c1", "v1");
    // Rejected attempts still draw a visibility, so task 2 keeps v3 after its repeat used v2, and
    // task 4 ends at v10.
    ExpectTask(record, 2, "c2", "v3");
    ExpectTask(record, 3, "c3", "v6");
    ExpectTask(record, 4, "c4", "v10");
    EXPECT_EQ(generator.next, 10u);
    EXPECT_EQ(generator.visibilityCalls, 10);
    // Content and visibility alternate, and the visibility sees its own content.
    ASSERT_EQ(generator.log.size(), 20u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(generator.log[2 * i], "content");
        EXPECT_EQ(generator.log[2 * i + 1], "visibility of " + generator.contents[i]);
    }
}

TEST(FillFourTasks, ContentsThatDifferOnlyInCaseCountAsEqual)
{
    // The second, fourth, fifth and seventh contents repeat an earlier one in another letter case
    // and are redrawn; each task keeps the casing it was first drawn with.
    ScriptedOperations generator{
        .contents = {"<n>A</n>", "<N>a</N>", "<n>B</n>", "<N>A</N>", "<n>b</n>", "<n>C</n>", "<N>c</N>", "<n>D</n>"}};
    LB_WorksheetItems_Row record;

    EXPECT_TRUE(FillFourTasks(record, generator.Operations()));

    EXPECT_EQ(record.Item_1_Content, "<n>A</n>");
    EXPECT_EQ(record.Item_2_Content, "<n>B</n>");
    EXPECT_EQ(record.Item_3_Content, "<n>C</n>");
    EXPECT_EQ(record.Item_4_Content, "<n>D</n>");
    EXPECT_EQ(generator.next, 8u);
}

TEST(FillFourTasks, EqualVisibilityDoesNotCauseARedraw)
{
    TaskOperations operations;
    int calls = 0;
    // Every content differs while every visibility is equal, so exactly four draws are needed.
    operations.Content = [&] { return "c" + std::to_string(++calls); };
    operations.Visibility = [](const std::string&) { return std::string("same"); };
    LB_WorksheetItems_Row record;

    EXPECT_TRUE(FillFourTasks(record, operations));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(record.Item_4_ContentVisible, "same");
}

TEST(FillFourTasks, AGeneratorThatAlwaysRepeatsEndsAndLeavesTheOldTasks)
{
    TaskOperations operations;
    int contentCalls = 0;
    // Task 1 accepts the first "same"; every later draw repeats it, so task 2 uses up all its
    // attempts.
    operations.Content = [&] {
        ++contentCalls;
        return std::string("same");
    };
    operations.Visibility = [](const std::string&) { return std::string("v"); };
    LB_WorksheetItems_Row record = WithOldTasks({});
    // A copy taken so the test can show that a failed fill writes none of the task texts.
    const LB_WorksheetItems_Row before = record;

    EXPECT_FALSE(FillFourTasks(record, operations));

    EXPECT_EQ(record, before);
    // Task 1 once, then task 2 until its bound.
    EXPECT_EQ(contentCalls, 1 + GenerationFailed::AttemptLimit);
}

TEST(FillFourTasks, AGeneratorGivingUpMidwayLeavesTheOldTasks)
{
    // Two good tasks, then the generator's own loop reaches its bound.
    ScriptedOperations generator{.contents = {"c1", "c2"}};
    LB_WorksheetItems_Row record = WithOldTasks({});
    const LB_WorksheetItems_Row before = record;

    // The GenerationFailed thrown by the third Content call must come back as a false result
    // rather than escape the call.
    EXPECT_FALSE(FillFourTasks(record, generator.Operations()));
    EXPECT_EQ(record, before);
}

TEST(FillFourTasks, FewerThanFourDistinctContentsLeaveTheOldTasks)
{
    TaskOperations operations;
    int calls = 0;
    // Cycles y, z, x, y and so on: the first three tasks take y, z and x, and every draw for task
    // 4 repeats one of them.
    operations.Content = [&] { return std::string(++calls % 3 == 0 ? "x" : (calls % 3 == 1 ? "y" : "z")); };
    operations.Visibility = [](const std::string&) { return std::string("v"); };
    LB_WorksheetItems_Row record = WithOldTasks({});
    const LB_WorksheetItems_Row before = record;

    EXPECT_FALSE(FillFourTasks(record, operations));
    EXPECT_EQ(record, before);
    EXPECT_EQ(calls, 3 + GenerationFailed::AttemptLimit);
}

}  // namespace
