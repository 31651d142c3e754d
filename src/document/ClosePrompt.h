#pragma once

#include <functional>

class MainWindowModel;

// The question a changed worksheet asks before its window closes.
namespace ClosePrompt {

// The buttons of the save prompt.
enum class Answer { Save, DontSave, Cancel };

// Whether the window stays open (true cancels the close). An unchanged
// worksheet closes without a question; a changed one asks, and Save runs the
// window's save: a save that did not complete (cancelled, refused or failed)
// leaves the worksheet changed, and then the window stays open. A text typed
// for one of its items and not yet stored (textPending) is a change too;
// the window's save stores it first, and Don't Save drops it with the window.
bool MainWindow_CancelClose(const MainWindowModel& window, const std::function<bool()>& textPending,
                            const std::function<Answer()>& ask, const std::function<void()>& save);

}  // namespace ClosePrompt
