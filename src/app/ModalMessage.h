#pragma once

#include <QString>
#include <string>
#include <utility>

#include "platform/Replaceable.h"

class QWidget;

// Every modal message box of the program goes through here, so that it can
// be replaced where no one can click it away.
class ModalMessage {
public:
    using Replacement = Replaceable<ModalMessage, void(QWidget* parent, const QString& text)>;
    using Handler = Replacement::Handler;

    // Shows the text and returns when the user has closed the box.
    static void Show(QWidget* parent, const std::string& text);
    // An empty handler brings back the message box; a Replacement::Guard sets one
    // for a scope.
    static void SetHandler(Handler handler) { Replacement::Set(std::move(handler)); }
};
