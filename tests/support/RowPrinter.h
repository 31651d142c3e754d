#pragma once

#include <iosfwd>

struct LB_WorksheetItems_Row;

// How GoogleTest prints a row record: one "Column: value" line per column of
// the document's Data table (support/FieldValues.h), not a dump of its
// bytes. The build includes this header in every test file, so that no two
// tests print the record differently.
void PrintTo(const LB_WorksheetItems_Row& row, std::ostream* out);
