#pragma once

#include <cstdint>
#include <string>

class MainWindowModel;
class QWidget;

// What the inspector palette needs of the worksheet window it is bound to,
// beyond the worksheet itself: the window to float above, the window's
// record of its current row, the renewal of a row, the redraw and its change
// mark. The main window implements it; tests fake it.
class InspectorHost {
public:
    // The host that shows this worksheet; none when no open window does.
    static InspectorHost* Of(const MainWindowModel* worksheet);

    virtual ~InspectorHost();
    InspectorHost(const InspectorHost&) = delete;
    InspectorHost& operator=(const InspectorHost&) = delete;

    // The window on screen.
    virtual QWidget* Widget() = 0;
    // Records the worksheet list's current row and its kind, after the
    // inspector has stored an edited record back.
    virtual void GetCurrentVariables() = 0;
    // Renews the tasks of one row. A failure is shown in the window and ends
    // only this renewal.
    virtual void RenewTask(std::int64_t row) = 0;
    // Rebuilds the preview and redraws the worksheet where it was scrolled to.
    virtual void RedrawKeepingScrollPosition() = 0;
    // A modal message box in the window; returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // The palette's text pending for this worksheet came or went
    // (InspectorPalette::HasPendingText): the window shows its change mark
    // anew.
    virtual void PendingTextChanged() = 0;

protected:
    InspectorHost() = default;

    // From now on Of(&worksheet) finds this host.
    void StartHosting(const MainWindowModel& worksheet);
    // A window that closes is found no more, though it lives a little longer.
    void StopHosting();
};
