#pragma once

#include "exercises/column/AddSubColumnContainer.h"

// Renderer of the tasks of "Written subtractions (N)" items: the em dash
// stands bare and the result rule spans the minuend, the widest number.
class WrittenSubtractionNContainer : public AddSubColumnContainer {
public:
    WrittenSubtractionNContainer();
};
