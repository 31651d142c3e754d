#pragma once

#include "platform/ListBox.h"
#include "model/RowTag.h"
#include "layout/Page.h"
