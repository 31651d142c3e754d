#pragma once

#include "exercises/column/AddSubColumnContainer.h"

// Renderer of the tasks of "Written additions (N)" items: "+" stands bare and
// the result rule spans the sum.
class WrittenAdditionNContainer : public AddSubColumnContainer {
public:
    WrittenAdditionNContainer();
};
