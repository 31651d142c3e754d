#include "app/ModalMessage.h"

#include <QMessageBox>
#include <utility>

ModalMessage::Handler& ModalMessage::CurrentHandler()
{
    static Handler handler;
    return handler;
}

void ModalMessage::SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}

void ModalMessage::Show(QWidget* parent, const std::string& text)
{
    const QString message = QString::fromStdString(text);
    if (const Handler& handler = CurrentHandler()) {
        handler(parent, message);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
