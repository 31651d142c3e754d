/*
 * Builds the subtraction renderer on the shared add/subtract column container.
 */
#include "exercises/column/WrittenSubtractionNContainer.h"

// RuleRow::First ties the result rule to the minuend row.
WrittenSubtractionNContainer::WrittenSubtractionNContainer() : AddSubColumnContainer("\xE2\x80\x94", RuleRow::First) {}
