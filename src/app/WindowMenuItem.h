#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>

// An entry of the window menu: one open main window, told apart from the
// others by the window itself, never by its title.
class WindowMenuItem : public QAction {
    Q_OBJECT
public:
    explicit WindowMenuItem(QWidget* window, QObject* parent = nullptr);

    // The window this entry stands for; set once.
    const QPointer<QWidget> theMenuWindow;

    bool IsWindow(const QWidget* window) const;
    // Brings the entry's window to the front.
    bool Event_Action();
};
