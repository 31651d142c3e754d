#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

// The access keys of captions shown together (the buttons of a question, the
// items of a menu, the titles of the menu bar): a caption without one gets
// its first letter or digit that no other caption of the group has, in the
// group's order; its text is otherwise unchanged. Captions come as Caption()
// makes them, an ampersand in the text doubled.
namespace AccessKeys {

// The access key of a shown caption, upper case; none when it has none.
QChar Of(const QString& caption);
// The captions with their access keys.
QStringList Given(const QStringList& captions);

// Sets the caption of a menu item or a menu's title and gives the access
// keys of every menu and menu bar that shows it anew.
void SetCaption(QAction& item, const QString& caption);
// Gives the access keys of a menu's items or of a menu bar's titles, from
// the captions set with SetCaption.
void GiveIn(QWidget& menu);

}  // namespace AccessKeys
