#pragma once

#include <string>

// What the item operations need from the desktop around a worksheet window:
// the redraw, the reorder timer, modal messages, the "Show solution" check
// box, the beep, the palette's pending text and the inspector palette. The
// Qt main window implements it; tests fake it.
class MainWindowHooks {
public:
    virtual ~MainWindowHooks() = default;

    // The redraw pipeline of the window (UpdateWorksheet).
    virtual void UpdateWorksheet() = 0;
    // Starts Timer1 in single mode: TimerAction runs once, 250 ms later.
    virtual void StartReorderTimer() = 0;
    // A modal message box; returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // Whether CheckBox_ShowSolution is ticked.
    virtual bool ShowSolutionChecked() const = 0;
    // The desktop's beep: what the user asked for could not be done.
    virtual void Beep() = 0;
    // Stores the text typed in the palette for this worksheet and not yet
    // stored, as a save does; false when it was refused (too long, with its
    // message) and stays pending.
    virtual bool StorePendingText() = 0;

    // The inspector palette; the calls below are made only while it is open.
    virtual bool InspectorOpen() const = 0;
    virtual void Inspector_GetCurrentVariables() = 0;
    virtual void Inspector_ResetControls() = 0;
    virtual void Inspector_PrepareStaticControls() = 0;
    virtual void Inspector_PrepareDynamicControls() = 0;
    virtual void Inspector_RememberCurrentVariables() = 0;
};
