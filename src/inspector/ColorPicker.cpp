/*
 * Asks for a colour through the installed replacement handler when there is one, else through the
 * Qt colour dialog, with a ModalDialogScope held for the whole call.
 */
#include "inspector/ColorPicker.h"

#include <QColor>
#include <QColorDialog>

#include "platform/qt/ModalDialogScope.h"

Color ColorPicker::Select(QWidget* parent, Color start, const QString& prompt)
{
    const ModalDialogScope up;
    std::optional<Color> chosen;
    if (const Handler& handler = Replacement::Current()) {
        chosen = handler(parent, start, prompt);
    } else {
        const QColor initial(Colors::Red(start), Colors::Green(start), Colors::Blue(start));
        const QColor picked = QColorDialog::getColor(initial, parent, prompt);
        // An invalid colour means the dialog was cancelled, so start is returned.
        if (picked.isValid()) chosen = Colors::Rgb(picked.red(), picked.green(), picked.blue());
    }
    return chosen ? *chosen : start;
}
