#pragma once

#include "platform/Object2D.h"
#include "platform/qt/Painter.h"
