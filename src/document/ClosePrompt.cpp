/*
 * Decides whether closing a window is cancelled, asking only when the worksheet or its pending
 * text has changed.
 */
#include "document/ClosePrompt.h"

#include "model/Debug.h"
#include "model/MainWindowModel.h"

namespace ClosePrompt {

bool MainWindow_CancelClose(const MainWindowModel& window, const std::function<bool()>& textPending,
                            const std::function<Answer()>& ask, const std::function<void()>& save)
{
    Debug::Log("MainWindow.MainWindow_CancelClose");
    // A lambda, so the state is read both before asking and again after the save has run.
    const auto changed = [&] { return window.ContentsChanged || textPending(); };
    if (!changed()) return false;
    switch (ask()) {
    case Answer::Save: save(); return changed();
    case Answer::DontSave: return false;
    case Answer::Cancel: break;
    }
    return true;
}

}  // namespace ClosePrompt
