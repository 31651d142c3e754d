#pragma once

#include <QString>
#include <optional>
#include <utility>

#include "platform/Color.h"
#include "platform/Replaceable.h"

class QWidget;

// Every colour choice of the program goes through here, so that it can be
// replaced where no one can answer the dialog.
class ColorPicker {
public:
    // The user's choice, or nothing when the user cancelled.
    using Replacement =
        Replaceable<ColorPicker, std::optional<Color>(QWidget* parent, Color start, const QString& prompt)>;
    using Handler = Replacement::Handler;

    // Opens the colour dialog at start; returns the chosen colour, or start
    // unchanged when the user cancels. The window of parent, when active,
    // has the keyboard back afterwards.
    static Color Select(QWidget* parent, Color start, const QString& prompt);
    // An empty handler brings back the colour dialog; a Replacement::Guard sets one
    // for a scope.
    static void SetHandler(Handler handler) { Replacement::Set(std::move(handler)); }
};
