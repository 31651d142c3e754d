#pragma once

#include "exercises/row_arithmetic/RowArithmeticContainerN.h"

// Renderer of the tasks of "Multiplications (N)" items.
class MultiplicationContainerN : public RowArithmeticContainerN {};
