#pragma once

#include "platform/Group2D.h"
#include "layout/qt/Canvas.h"
