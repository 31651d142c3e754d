#include <gtest/gtest.h>

#include "document/ClosePrompt.h"
#include "model/MainWindowModel.h"

using ClosePrompt::Answer;

// A text typed for an item and not yet stored counts as a change: the window
// asks, and a save that could not store it keeps the window open.
TEST(ClosePrompt, OnlyAChangedWorksheetAsksAndAnIncompleteSaveKeepsTheWindowOpen)
{
    struct Case {
        bool changed;
        bool textPending;
        Answer answer;
        bool saveCompletes;
        bool keepOpen;
        int asked;
        int saved;
    };
    const Case cases[] = {
        {false, false, Answer::Cancel, true, false, 0, 0},  {true, false, Answer::Save, true, false, 1, 1},
        {true, false, Answer::Save, false, true, 1, 1},     {true, false, Answer::DontSave, true, false, 1, 0},
        {true, false, Answer::Cancel, true, true, 1, 0},    {false, true, Answer::Cancel, true, true, 1, 0},
        {false, true, Answer::Save, true, false, 1, 1},     {false, true, Answer::Save, false, true, 1, 1},
        {false, true, Answer::DontSave, true, false, 1, 0}, {true, true, Answer::Save, true, false, 1, 1},
    };
    for (const auto& c : cases) {
        MainWindowModel window;
        window.ContentsChanged = c.changed;
        bool pending = c.textPending;
        int asked = 0;
        int saved = 0;
        const bool keepOpen = ClosePrompt::MainWindow_CancelClose(
            window, [&] { return pending; },
            [&] {
                ++asked;
                return c.answer;
            },
            [&] {
                ++saved;
                // A save stores the text first and refuses to go on when it cannot.
                if (!c.saveCompletes) return;
                pending = false;
                window.ContentsChanged = false;
            });
        EXPECT_EQ(keepOpen, c.keepOpen);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(saved, c.saved);
    }
}
