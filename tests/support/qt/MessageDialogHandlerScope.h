#pragma once

#include <utility>

#include "app/MessageDialog.h"

// Answers every message dialog with a handler for as long as it lives, and
// then brings back the dialog, also when a failed assertion ends the test
// early: a handler left behind would be called by later tests with the
// locals it captured gone. MessageDialog does not hand out the handler it
// replaces, so the scope is for tests that run without one.
class MessageDialogHandlerScope {
public:
    explicit MessageDialogHandlerScope(MessageDialog::Handler handler)
    {
        MessageDialog::SetHandler(std::move(handler));
    }
    ~MessageDialogHandlerScope() { MessageDialog::SetHandler(nullptr); }

    MessageDialogHandlerScope(const MessageDialogHandlerScope&) = delete;
    MessageDialogHandlerScope& operator=(const MessageDialogHandlerScope&) = delete;
};
