#pragma once

#include <QWidget>

#include "document/WorksheetDocument.h"
#include "layout/Page.h"
#include "platform/qt/ScenePainter.h"
#include "../Page.h"
#include "../../app/Window.h"
