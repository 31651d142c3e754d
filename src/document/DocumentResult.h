#pragma once

#include <string>
#include <vector>

// How a save or an open ended, for the window to report.
struct DocumentResult {
    bool ok = false;
    // Texts to show, each in its own modal message box, in this order: the
    // database's own messages, or the program's texts for other failures. A
    // completed operation can carry some too (a column that could not be added).
    std::vector<std::string> messages;
    // Open only: the document was written by a newer version; warn once the
    // worksheet is shown.
    bool newerVersion = false;
    // Save only: another program changed the document's file, or put
    // another file in its place, since the window opened or last saved it,
    // and nothing was written. The window asks whether to replace it.
    bool changedElsewhere = false;
};
