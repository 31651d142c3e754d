#pragma once

#include "exercises/row_arithmetic/RowArithmeticContainerN.h"

// Renderer of the tasks of "Additions (N)" items.
class AdditionContainerN : public RowArithmeticContainerN {};
