#pragma once

#include <QToolBar>

class QAction;

// The toolbar of a main window: Save and Print at the left, Inspector at
// the right. The window tells the items apart by their names.
class MainToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit MainToolbar(QWidget* parent = nullptr);

    QAction* ToolItem_Save = nullptr;
    QAction* ToolItem_Print = nullptr;
    QAction* ToolItem1 = nullptr;  // flexible space
    QAction* ToolItem_Inspector = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
