#include "inspector/ColorPicker.h"

#include <QColor>
#include <QColorDialog>

#include "platform/qt/KeyboardReturn.h"
#include "platform/qt/ModalDialogScope.h"

Color ColorPicker::Select(QWidget* parent, Color start, const QString& prompt)
{
    // The window system gives a closed dialog's activation to a window of its
    // choosing, not always the palette it was opened from.
    const KeyboardReturn back(parent ? parent->window() : nullptr);
    const ModalDialogScope up;
    std::optional<Color> chosen;
    if (const Handler& handler = Replacement::Current()) {
        chosen = handler(parent, start, prompt);
    } else {
        const QColor initial(Colors::Red(start), Colors::Green(start), Colors::Blue(start));
        const QColor picked = QColorDialog::getColor(initial, parent, prompt);
        if (picked.isValid()) chosen = Colors::Rgb(picked.red(), picked.green(), picked.blue());
    }
    return chosen ? *chosen : start;
}
