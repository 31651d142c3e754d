#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskContainer.h"

// Draws one written multiplication as a grid of 7 rows by 8 columns of digit
// cells (column 0 the ones, rightmost): the factors, the partial products
// and the product, with a rule under the factors and one above the product.
class WrittenMultiplicationNContainer : public TaskContainer {
public:
    static constexpr int Rows = 7;
    static constexpr int Columns = 8;

    // Field sizes, the task's width and, for a Type ending in a digit 1 to 4
    // (the second factor's digits), its height, from the content width and
    // the worksheet's orientation and layout mode as they are now.
    void CalculateDimensions() override;
    // Every cell's text from the content text, unchanged.
    void getNumbers(const std::string& content) override;
    // Every cell's visibility: shown only for "TRUE" in any letter case.
    void getVisibility(const std::string& visibility) override;
    // 56 new cells, which the renderer owns.
    void InitializeArrays() override;
    // Draws the task and attaches it to the worksheet's last page. Mode 1
    // boxes every digit, Mode 2 only the digits that show.
    void DrawItem(const std::string& content, const std::string& visibility);
    // As DrawItem; any Mode but 1 and 2 leaves hidden cells showing their values.
    void DrawItem1(const std::string& content, const std::string& visibility);

    // FieldsArray[r][c]: row r from the top, column c from the right; null
    // before InitializeArrays. The cells belong to the renderer.
    std::array<std::array<Field*, Columns>, Rows> FieldsArray{};

protected:
    CellSet Cells() override;
    void DrawFigure(Group2D& task) override;

private:
    bool theBlankHiddenInAnyMode = true;
    // The cells in one block, held by plain pointers: a task reads and draws
    // every cell, and counting references to each would cost more than that.
    std::unique_ptr<std::array<Field, Rows * Columns>> theCells;
};
