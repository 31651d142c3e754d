#pragma once

#include <cstdint>

class Object2D;

// The sheets of one print job, as the print dialog hands them out: the page
// range the user chose and drawing in points with the origin at the top-left
// corner of the printable area.
class PrintGraphics {
public:
    virtual ~PrintGraphics() = default;

    // Page numbers counted from 1, as chosen; "all pages" gives a last page
    // no smaller than any worksheet's page count.
    virtual std::int64_t FirstPage() const = 0;
    virtual std::int64_t LastPage() const = 0;
    // Whether the page of that number is among the chosen ones; a choice
    // such as "1, 3" leaves out pages between its first and last.
    virtual bool PrintsPage(std::int64_t number) const { return number >= FirstPage() && number <= LastPage(); }

    virtual void DrawObject(const Object2D& object, double x, double y) = 0;
    // Finishes the current sheet and starts the next one.
    virtual void NextPage() = 0;
};
