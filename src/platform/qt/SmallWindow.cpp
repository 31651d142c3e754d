/*
 * Gives a built small window its close keys, keyboard return and a place centred over its opener.
 */
#include "platform/qt/SmallWindow.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "platform/qt/CloseKeys.h"
#include "platform/qt/KeyboardReturn.h"

namespace SmallWindow {

void Settle(QWidget& window, const QWidget* openedFrom, QSize size)
{
    CloseKeys::CloseWithKeys(window);
    KeyboardReturn::WatchAsDialog(window);
    if (openedFrom) {
        const QRect over = openedFrom->frameGeometry();
        // Centres by the given size, not the window's current one.
        window.move(over.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

}  // namespace SmallWindow
