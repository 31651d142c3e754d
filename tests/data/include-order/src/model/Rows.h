#pragma once

#include "platform/ListBox.h"
#include "model/RowTag.h"
#include "layout/Page.h"
#include <memory>
#include <kinds/ItemDefaults.h>
// Climbs out of the source tree: not one of its folders.
#include "../../app/Window.h"
