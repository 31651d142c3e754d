/*
 * Shows a MessageDialog as a QMessageBox, or hands it to a replacement handler when one is set.
 * The visible buttons are added in the order action, alternate, cancel. They are then given access
 * keys, a default and an escape button. The clicked button is mapped back to a
 * MessageDialog::Button.
 */
#include "app/MessageDialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/AccessKeys.h"
#include "platform/qt/Caption.h"
#include "platform/qt/ModalDialogScope.h"

namespace {

// Every button without an access key gets one of its own.
void GiveAccessKeys(const QList<QAbstractButton*>& buttons)
{
    QStringList captions;
    for (const QAbstractButton* button : buttons) captions.push_back(button->text());
    const QStringList given = AccessKeys::Given(captions);
    // The loop takes given to hold one caption per button, in the same order.
    for (qsizetype i = 0; i < buttons.size(); ++i) buttons[i]->setText(given[i]);
}

}  // namespace

MessageDialog::Button MessageDialog::ShowModalWithin(QWidget* parent) const
{
    // The scope is held also while a replacement handler answers.
    const ModalDialogScope up;
    // A replacement answers in place of the dialog; nothing is shown.
    if (const Handler& handler = Replacement::Current()) return handler(parent, *this);

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (Icon) {
    case 0: icon = QMessageBox::Information; break;
    case 1: icon = QMessageBox::Warning; break;
    case 2: icon = QMessageBox::Critical; break;
    case 3: icon = QMessageBox::Question; break;
    // Any other Icon value shows no icon.
    default: break;
    }
    QMessageBox box(icon, QString::fromStdString(Title), QString::fromStdString(Message), QMessageBox::NoButton,
                    parent);
    box.setInformativeText(QString::fromStdString(Explanation));
    // With a parent, only that window is blocked; without one, the whole application is.
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    QAbstractButton* action = nullptr;
    QAbstractButton* alternate = nullptr;
    QAbstractButton* cancel = nullptr;
    if (ActionButtonVisible)
        action = ActionButtonCaption.empty() ? box.addButton(QMessageBox::Ok)
                                             : box.addButton(Caption(ActionButtonCaption), QMessageBox::AcceptRole);
    if (AlternateActionButtonVisible)
        alternate = box.addButton(Caption(AlternateActionButtonCaption), QMessageBox::DestructiveRole);
    if (CancelButtonVisible)
        cancel = CancelButtonCaption.empty() ? box.addButton(QMessageBox::Cancel)
                                             : box.addButton(Caption(CancelButtonCaption), QMessageBox::RejectRole);
    // A dialog always has a way out.
    if (!action && !alternate && !cancel) action = box.addButton(QMessageBox::Ok);
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : {action, alternate, cancel})
        if (button) buttons.push_back(button);
    GiveAccessKeys(buttons);
    // The cancel button is the default only when asked for and shown; otherwise the action button
    // is. If that is missing, no default is set.
    if (auto* button = qobject_cast<QPushButton*>(CancelButtonDefault && cancel ? cancel : action))
        box.setDefaultButton(button);
    box.setEscapeButton(cancel ? cancel : action);
    box.exec();

    QAbstractButton* pressed = box.clickedButton();
    // If the dialog was closed without a click, it counts as cancel, else as action, else as the
    // alternate when that is the only button.
    if (!pressed) pressed = cancel ? cancel : (action ? action : alternate);
    if (pressed == action) return Button::Action;
    if (pressed == alternate) return Button::AlternateAction;
    return Button::Cancel;
}
