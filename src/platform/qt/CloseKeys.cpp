/*
 * Gives a window an action, owned by the window, whose shortcuts close it: the platform's Close
 * keys, plus Ctrl+W and Escape.
 */
#include "platform/qt/CloseKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

namespace CloseKeys {

void CloseWithKeys(QWidget& window)
{
    auto* close = new QAction(&window);
    close->setObjectName(QStringLiteral("CloseWindow"));
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    // Not every desktop's close key is Ctrl+W, but the menus' Close is.
    if (!keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W))) keys.push_back(QKeySequence(Qt::CTRL | Qt::Key_W));
    keys.push_back(QKeySequence(Qt::Key_Escape));
    close->setShortcuts(keys);
    // Window context: the keys act only while this window is the active one.
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}

}  // namespace CloseKeys
