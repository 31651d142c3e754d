/*
 * Lays out neighbour-number tables. The item's Type picks the 3 x 3 or 4 x 4 set of keys, fields
 * and numbers, the container height and the table size. The height, the cell set and the drawing
 * each test Type separately, so a Type that matches neither leaves the height as it was and draws
 * no cells.
 */
#include "exercises/neighbours/NeighbourContainer.h"

#include "model/CellKeys.h"
#include "platform/Text.h"

namespace {

bool Is3x3(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "3 x 3 grid");
}

bool Is4x4(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "4 x 4 grid");
}

// "h<row>_v<column>" with rows and columns from 1, row by row.
CellKeys TableKeys(std::size_t size)
{
    // A cell index splits into its row and column by dividing by size. For example, cell 5 of size
    // 3 gives row 1 and column 2, which becomes "h2_v3". Single-character digits hold only for
    // sizes up to 9.
    return CellKeys(size * size, [size](std::size_t cell) {
        std::string name = "h";
        name += static_cast<char>('1' + cell / size);
        name += "_v";
        name += static_cast<char>('1' + cell % size);
        return name;
    });
}

// These key sets are built once and handed out by address in Cells(), so they must outlive every
// CellSet that points at them.
const CellKeys Keys3x3 = TableKeys(3);
const CellKeys Keys4x4 = TableKeys(4);

}  // namespace

void NeighbourContainer::CalculateDimensions()
{
    SizeRowTask();
    if (Is3x3(Type)) ContainerHeight = 4 * FieldHeight;
    if (Is4x4(Type)) ContainerHeight = 5 * FieldHeight;
}

TaskContainer::CellSet NeighbourContainer::Cells()
{
    if (Is3x3(Type)) return {&Keys3x3, FieldsArray3x3, NumbersArray3x3};
    if (Is4x4(Type)) return {&Keys4x4, FieldsArray4x4, NumbersArray4x4};
    return {};
}

void NeighbourContainer::DrawFigure(Group2D& task)
{
    ShowCellValues();
    const CellSet cells = Cells();
    // Any Type other than 3 x 3 takes 4 here; with an unknown Type, Cells() yields no fields and
    // the loop below does not run.
    const std::size_t size = Is3x3(Type) ? 3 : 4;
    // Both tables lie centred in the frame's six field widths.
    const double left = size == 3 ? 1.5 : 1.0;
    for (std::size_t k = 0; k < cells.Fields.size(); ++k) {
        Field& cell = *cells.Fields[k];
        cell.BorderColor = 0x000000;
        const std::size_t rowIndex = k / size;
        const auto row = static_cast<double>(rowIndex);
        const auto column = static_cast<double>(k % size);
        // For example, cell 5 of a 4 x 4 table is in row 1, column 1, which places it at x = 2
        // field widths and y = 1.5 field heights.
        AppendCell(task, cell, FieldWidth, FieldHeight, (left + column) * FieldWidth, (0.5 + row) * FieldHeight);
    }
}
