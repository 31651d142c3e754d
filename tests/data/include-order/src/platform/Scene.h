#pragma once

#include "platform/Object2D.h"
#include "platform/qt/Painter.h"
// Found beside this file, in platform/qt.
#include "qt/Painter.h"
