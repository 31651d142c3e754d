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
};
