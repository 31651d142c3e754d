#include "app/MessageDialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSet>

#include "app/Caption.h"

namespace {

// The letter after a single ampersand, upper case; none when there is none.
QChar AccessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        // "&&" stands for an ampersand.
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

// Gives every button without an access key the first letter of its caption
// that no other button uses, in the order of the buttons.
void GiveAccessKeys(const QList<QAbstractButton*>& buttons)
{
    QSet<QChar> taken;
    for (const QAbstractButton* button : buttons)
        if (const QChar key = AccessKey(button->text()); !key.isNull()) taken.insert(key);
    for (QAbstractButton* button : buttons) {
        QString text = button->text();
        if (!AccessKey(text).isNull()) continue;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&')) {
                ++i;
                continue;
            }
            const QChar letter = text.at(i).toUpper();
            if (!text.at(i).isLetterOrNumber() || taken.contains(letter)) continue;
            taken.insert(letter);
            text.insert(i, QLatin1Char('&'));
            button->setText(text);
            break;
        }
    }
}

}  // namespace

MessageDialog::Button MessageDialog::ShowModalWithin(QWidget* parent) const
{
    if (const Handler& handler = Replacement::Current()) return handler(parent, *this);

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (Icon) {
    case 0: icon = QMessageBox::Information; break;
    case 1: icon = QMessageBox::Warning; break;
    case 2: icon = QMessageBox::Critical; break;
    case 3: icon = QMessageBox::Question; break;
    default: break;
    }
    QMessageBox box(icon, QString::fromStdString(Title), QString::fromStdString(Message), QMessageBox::NoButton,
                    parent);
    box.setInformativeText(QString::fromStdString(Explanation));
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
    if (auto* button = qobject_cast<QPushButton*>(action)) box.setDefaultButton(button);
    box.setEscapeButton(cancel ? cancel : action);
    box.exec();

    QAbstractButton* pressed = box.clickedButton();
    if (!pressed) pressed = cancel ? cancel : (action ? action : alternate);
    if (pressed == action) return Button::Action;
    if (pressed == alternate) return Button::AlternateAction;
    return Button::Cancel;
}
