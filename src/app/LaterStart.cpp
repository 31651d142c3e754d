/*
 * Turns the result of DocumentHandover::Begin into the outcome of this start. A handover ends the
 * start with 0. Listening or running alone lets the program go on. No answer or a stop shows an
 * error and ends with 1. The message depends on whether documents were given, whether the running
 * program stopped, and whether only some were handed over.
 */
#include "app/LaterStart.h"

#include <cstdio>
#include <string>

#include "app/DocumentHandover.h"
#include "app/MessageDialog.h"
#include "model/String_Constants.h"

std::optional<int> LaterStart::HandOver(DocumentHandover& handover, const QStringList& documents)
{
    const DocumentHandover::Start start = handover.Begin(documents);
    switch (start) {
    case DocumentHandover::Start::HandedOver: return 0;
    case DocumentHandover::Start::Listening:
    case DocumentHandover::Start::Alone: return std::nullopt;
    case DocumentHandover::Start::NoAnswer:
    case DocumentHandover::Start::Stopped: break;
    }
    MessageDialog message;
    message.Icon = 1;
    // With no documents, only the running program's silence is reported, whichever of the two
    // failures occurred.
    if (documents.isEmpty()) message.Message = String_Constants::LclString_RunningProgramDoesNotRespond();
    else if (start == DocumentHandover::Start::Stopped)
        message.Message = String_Constants::LclString_DocumentsMayNotHaveOpened();
    else if (handover.HandedOverInPart()) message.Message = String_Constants::LclString_SomeDocumentsWereNotOpened();
    else message.Message = String_Constants::LclString_DocumentsWereNotOpened();
    message.Explanation = String_Constants::LclString_WaitAndTryAgain();
    // The message is also written to standard error, ahead of the modal dialog.
    std::fputs((message.Message + "\n").c_str(), stderr);
    message.ShowModalWithin(nullptr);
    return 1;
}
