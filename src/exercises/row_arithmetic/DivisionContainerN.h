#pragma once

#include "exercises/row_arithmetic/RowArithmeticContainerN.h"

// Renderer of the tasks of "Divisions (N)" items.
class DivisionContainerN : public RowArithmeticContainerN {};
