#pragma once

#include <cstdint>
#include <memory>

#include "platform/Random.h"

class MainWindowModel;

// Program-wide values, used from the main thread only. The desktop's windows
// keep theirs beside their classes (theInspectorWindow, theAboutWindow,
// theUpdateWindow).
namespace Globals {

// The main window whose menus and inspector are active. Layout never reads
// it: a worksheet is laid out with its own page values.
extern MainWindowModel* theCurrentMainWindow;
extern std::int64_t theCurrentMainWindowCount;

// The shared random source of the task generators; created at start.
extern std::unique_ptr<Random> RandomNumber;
// The shared source, created on first use when the application has not yet.
Random& TheRandom();

inline constexpr double Pi = 3.141592653589793;

// A main window that closes lets go of the current-window reference only
// when it held that window.
void ForgetMainWindow(const MainWindowModel* window);

}  // namespace Globals
