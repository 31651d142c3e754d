#pragma once

#include <QWidget>

class QLabel;
class QPainter;

// The small window with the program's icon, name, version, thanks, the
// developer's contact and the copyright line. At most one is open; it
// registers itself in Globals while it is.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int FixedWidth = 284;
    static constexpr int FixedHeight = 280;

    // Built hidden; parent is the window it opens over, or none.
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

    QLabel* Label_ThankYou() const { return Label_ThankYou_; }
    QLabel* Label_Version() const { return Label_Version_; }
    QLabel* Label_Copyright() const { return Label_Copyright_; }
    QLabel* Label_AppName() const { return Label_AppName_; }
    QLabel* Label_DeveloperLink() const { return Label_DeveloperLink_; }
    QWidget* Canvas_AppIconAbout() const { return Canvas_AppIconAbout_; }

    void Label_DeveloperLink_MouseEnter();
    bool Label_DeveloperLink_MouseDown();
    void Canvas_AppIconAbout_Paint(QPainter& painter);
    void Event_Open();
    void Event_Close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QLabel* Label_ThankYou_ = nullptr;
    QLabel* Label_Version_ = nullptr;
    QLabel* Label_Copyright_ = nullptr;
    QLabel* Label_AppName_ = nullptr;
    QLabel* Label_DeveloperLink_ = nullptr;
    QWidget* Canvas_AppIconAbout_ = nullptr;
    bool closed_ = false;
};

namespace Globals {
// The open about window, none while it is closed.
extern AboutWindow* theAboutWindow;
}  // namespace Globals
