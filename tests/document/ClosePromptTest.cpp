#include <gtest/gtest.h>

#include "document/ClosePrompt.h"
#include "model/MainWindowModel.h"

using ClosePrompt::Answer;

TEST(ClosePrompt, OnlyAChangedWorksheetAsksAndAnIncompleteSaveKeepsTheWindowOpen)
{
    struct Case {
        bool changed;
        Answer answer;
        bool saveCompletes;
        bool keepOpen;
        int asked;
        int saved;
    };
    const Case cases[] = {
        {false, Answer::Cancel, true, false, 0, 0}, {true, Answer::Save, true, false, 1, 1},
        {true, Answer::Save, false, true, 1, 1},    {true, Answer::DontSave, true, false, 1, 0},
        {true, Answer::Cancel, true, true, 1, 0},
    };
    for (const auto& c : cases) {
        MainWindowModel window;
        window.ContentsChanged = c.changed;
        int asked = 0;
        int saved = 0;
        const bool keepOpen = ClosePrompt::MainWindow_CancelClose(
            window,
            [&] {
                ++asked;
                return c.answer;
            },
            [&] {
                ++saved;
                if (c.saveCompletes) window.ContentsChanged = false;
            });
        EXPECT_EQ(keepOpen, c.keepOpen);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(saved, c.saved);
    }
}
