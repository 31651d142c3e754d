#pragma once

#include <QString>
#include <string>
#include <utility>

#include "platform/Replaceable.h"

class QWidget;

// A modal question of up to three buttons within a window: a message, an
// explanation below it, the action button (the default), an alternate
// action button and a cancel button. Every such question goes through one
// replaceable place, so that it can be answered where no one can click.
class MessageDialog {
public:
    enum class Button { Action, AlternateAction, Cancel };

    // 0 note, 1 caution, 2 stop, 3 question.
    int Icon = 0;
    // The dialog's window title, such as the document it is about; empty
    // leaves it without one.
    std::string Title;
    std::string Message;
    std::string Explanation;
    // An empty caption gives the platform's own "OK" or "Cancel".
    std::string ActionButtonCaption;
    bool ActionButtonVisible = true;
    std::string AlternateActionButtonCaption;
    bool AlternateActionButtonVisible = false;
    std::string CancelButtonCaption;
    bool CancelButtonVisible = false;
    // Return presses the cancel button rather than the action button: for
    // a question whose action loses something.
    bool CancelButtonDefault = false;

    // Shows the question modally within parent and returns the button
    // pressed; closing the dialog counts as its cancel button, or as the
    // action button when it has none. Every button has an access key.
    Button ShowModalWithin(QWidget* parent) const;

    using Replacement = Replaceable<MessageDialog, Button(QWidget* parent, const MessageDialog& dialog)>;
    using Handler = Replacement::Handler;
    // An empty handler brings back the dialog; a Replacement::Guard sets one
    // for a scope.
    static void SetHandler(Handler handler) { Replacement::Set(std::move(handler)); }
};
