/*
 * Configures the shared column renderer with a bare plus and a result rule.
 */
#include "exercises/column/WrittenAdditionNContainer.h"

WrittenAdditionNContainer::WrittenAdditionNContainer() : AddSubColumnContainer("+", RuleRow::Result) {}
