#include <QApplication>
#include <QMainWindow>

#include "model/Globals.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kalvon");
    Globals::TheRandom();

    QMainWindow window;
    window.setWindowTitle("Untitled 1");
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
