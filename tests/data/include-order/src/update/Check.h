#pragma once

#include "model/Globals.h"
#include "platform/qt/ModalDialogs.h"
#include <model/../inspector/Palette.h>
