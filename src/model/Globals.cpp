/*
 * Holds the program-wide current window and its count, and creates the shared random source on
 * first use if nothing has yet.
 */
#include "model/Globals.h"

namespace Globals {

MainWindowModel* theCurrentMainWindow = nullptr;
std::int64_t theCurrentMainWindowCount = 0;
std::unique_ptr<Random> RandomNumber;

Random& TheRandom()
{
    if (!RandomNumber) RandomNumber = std::make_unique<Random>();
    return *RandomNumber;
}

void ForgetMainWindow(const MainWindowModel* window)
{
    if (theCurrentMainWindow == window) theCurrentMainWindow = nullptr;
}

}  // namespace Globals
