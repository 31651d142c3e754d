#include "exercises/figures/Shapes.h"

#include "exercises/column/ColumnTaskChoice.h"
#include "model/TaskClass.h"
#  include "kinds/TaskOperations.h"
