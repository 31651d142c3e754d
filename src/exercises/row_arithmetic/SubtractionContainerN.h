#pragma once

#include "exercises/row_arithmetic/RowArithmeticContainerN.h"

// Renderer of the tasks of "Subtractions (N)" items.
class SubtractionContainerN : public RowArithmeticContainerN {};
