#include <QApplication>
#include <memory>

#include "app/MainWindow.h"
#include "model/Globals.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtTextMetrics.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kalvon");
    Globals::TheRandom();
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());

    auto* window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->InitializeDefaultPageSettings();
    return app.exec();
}
