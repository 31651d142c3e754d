/*
 * Checks three pieces of shared state: the constant Pi equals the double nearest to pi, the
 * current-window pointer is cleared only by destroying the window it names, and a window's font
 * check takes listed names whole and in any case, else falling back.
 */
#include <gtest/gtest.h>

#include "model/Globals.h"
#include "model/MainWindowModel.h"

TEST(Globals, PiIsTheDoubleNearestToPi)
{
    EXPECT_EQ(Globals::Pi, 3.141592653589793);
    EXPECT_EQ(Globals::Pi, std::acos(-1.0));
}

TEST(Globals, ClosingAWindowForgetsItOnlyWhenItWasCurrent)
{
    auto front = std::make_unique<MainWindowModel>();
    {
        // Destroyed at the end of the block while front is current, so the pointer must survive
        // it; only front.reset() below clears it.
        MainWindowModel background;
        Globals::theCurrentMainWindow = front.get();
    }
    EXPECT_EQ(Globals::theCurrentMainWindow, front.get());
    front.reset();
    EXPECT_EQ(Globals::theCurrentMainWindow, nullptr);
}

TEST(MainWindowModel, CheckFontFindsWholeNamesInAnyCaseAndFallsBack)
{
    MainWindowModel window;
    EXPECT_EQ(window.CheckFont("Palatino"), "Lucida Grande");  // nothing listed yet
    window.FontList_Generate({"DejaVu Sans", "Palatino", "Palatino", "Comic Sans MS"});
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"Palatino", "Palatino"},           {"palatino", "palatino"},   {"COMIC SANS MS", "COMIC SANS MS"},
        {"Palatino Bold", "Lucida Grande"}, {"Palat", "Lucida Grande"}, {"", "Lucida Grande"},
        {"Futura", "Lucida Grande"},
    };
    for (const auto& c : cases) EXPECT_EQ(window.CheckFont(c.name), c.expected) << c.name;
}
