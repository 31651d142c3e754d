#pragma once

#include <functional>
#include <string>

class QWidget;

// The boundary of a user action that opens, saves, prints or renews: what
// fails anywhere inside it (the database, the memory, a damaged document)
// ends that action with a message in the window that asked, never the
// program with every other window's unsaved work.
namespace ActionGuard {

// Runs action; whether it ended without failing. A failure has been shown
// in window.
bool Run(QWidget* window, const std::function<void()>& action);
// The same, with the failure's text put in failure instead of shown.
bool Run(const std::function<void()>& action, std::string& failure);

}  // namespace ActionGuard
