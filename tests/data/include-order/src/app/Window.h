#pragma once

#include "inspector/Palette.h"
#include "kinds/ItemDefaults.h"
#include "update/Check.h"
