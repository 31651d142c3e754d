#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/Color.h"

class QWidget;

// Every colour choice of the program goes through here, so that it can be
// replaced where no one can answer the dialog.
class ColorPicker {
public:
    // The user's choice, or nothing when the user cancelled.
    using Handler = std::function<std::optional<Color>(QWidget* parent, Color start, const QString& prompt)>;

    // Opens the colour dialog at start; returns the chosen colour, or start
    // unchanged when the user cancels.
    static Color Select(QWidget* parent, Color start, const QString& prompt);
    // An empty handler brings back the colour dialog.
    static void SetHandler(Handler handler);

private:
    static Handler& CurrentHandler();
};
