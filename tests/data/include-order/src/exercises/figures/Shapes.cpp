#include "exercises/figures/Shapes.h"

#include "exercises/column/ColumnTaskChoice.h"
#include "model/TaskClass.h"
#  include "kinds/TaskOperations.h"
#include "../column/ColumnGenerators.h"
#include "../../model/Field.h"
#include "../../kinds/FillTasks.h"
#include "./../../document/DocumentFormat.h"
