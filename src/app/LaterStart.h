#pragma once

#include <QStringList>
#include <optional>

class DocumentHandover;

// The first step of every start: the documents go to the program of this
// user that runs already, if there is one.
namespace LaterStart {

// Hands documents over through handover. Returns the exit code when this
// start ends here: 0 when the running program took them; 1 when it did not
// take them, or stopped answering before it said it took them, and the user
// has been told so (a start from the file manager has no other way to say
// it). None when this start goes on as the program.
std::optional<int> HandOver(DocumentHandover& handover, const QStringList& documents);

}  // namespace LaterStart
