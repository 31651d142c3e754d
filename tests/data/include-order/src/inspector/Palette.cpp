#include "inspector/Palette.h"

#include <QWidget>

#include "Local.h"
#include "app/MainWindow.h"
#include "layout/qt/Canvas.h"
// #include "app/MainWindow.h" in a comment is no include
#include "update/UpdateWindow.h"
#include <app/MainMenuBar.h>
