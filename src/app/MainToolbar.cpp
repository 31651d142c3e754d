/*
 * Builds the toolbar that each main window puts at its top: Save and Print at the left, then an
 * expanding blank widget that pushes the Inspector button to the right edge. Each button is an
 * action named after its member, so the window can tell the items apart by name in
 * actionTriggered. The constructor installs eventFilter on the three buttons, where it swallows
 * their tool-tip events.
 */
#include "app/MainToolbar.h"

#include <QAction>
#include <QEvent>
#include <QSizePolicy>
#include <QWidget>

#include "app/ToolbarIcons.h"
#include "model/String_Constants.h"

namespace {
// Adds a button with icon and caption, names it so the window can tell it apart, and clears the
// action's own tool tip.
QAction* Button(QToolBar& bar, const char* name, const std::string& caption, const QIcon& icon)
{
    QAction* action = bar.addAction(icon, QString::fromStdString(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(true);
    action->setToolTip(QString());
    return action;
}
}  // namespace

MainToolbar::MainToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("MainWindowToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setContextMenuPolicy(Qt::PreventContextMenu);

    ToolItem_Save = Button(*this, "ToolItem_Save", String_Constants::LclString_Save(), ToolbarIcons::Save());
    ToolItem_Print = Button(*this, "ToolItem_Print", String_Constants::LclString_Print(), ToolbarIcons::Print());

    // The Expanding width takes all free room between Print and Inspector, which is what keeps
    // Inspector at the right edge as the window widens.
    auto* space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolItem1 = addWidget(space);
    ToolItem1->setObjectName(QStringLiteral("ToolItem1"));
    ToolItem1->setText(QStringLiteral("Untitled"));

    ToolItem_Inspector = Button(*this, "ToolItem_Inspector", String_Constants::LclString_Inspector(),
                                ToolbarIcons::Inspector());

    // The items have no help tag; a tool button would show its caption as one.
    // Tab reaches them, a click does not take the focus from the lists.
    for (QAction* item : {ToolItem_Save, ToolItem_Print, ToolItem_Inspector}) {
        QWidget* button = widgetForAction(item);
        button->setFocusPolicy(Qt::TabFocus);
        button->setToolTip(QString());
        button->installEventFilter(this);
    }
}

bool MainToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the tool-tip event for the watched buttons; every other event goes on
    // to the toolbar.
    if (event->type() == QEvent::ToolTip) return true;
    return QToolBar::eventFilter(watched, event);
}
