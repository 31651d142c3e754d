/*
 * Shows the text in an application-modal box with one OK button and waits in exec, unless a
 * replacement handler is current; both paths run inside a ModalDialogScope.
 */
#include "app/ModalMessage.h"

#include <QMessageBox>

#include "platform/qt/ModalDialogScope.h"

void ModalMessage::Show(QWidget* parent, const std::string& text)
{
    const QString message = QString::fromStdString(text);
    const ModalDialogScope up;
    if (const Handler& handler = Replacement::Current()) {
        handler(parent, message);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
