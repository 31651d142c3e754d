#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskContainer.h"

// Draws one column addition or subtraction: two or three numbers and the
// result, digit by digit in six columns, a box around every digit, the result
// rule, the frame and the task label. Cell i of a set is row i / 6 from the
// top and column i % 6 from the ones. The two kinds differ only in the sign
// cell that goes unboxed and in the row whose length sets the rule.
class AddSubColumnContainer : public TaskContainer {
public:
    void CalculateDimensions() override;

    std::array<std::shared_ptr<Field>, 18> FieldsArray2N;
    std::array<std::string, 18> NumbersArray2N;
    std::array<std::shared_ptr<Field>, 24> FieldsArray3N;
    std::array<std::string, 24> NumbersArray3N;

protected:
    enum class RuleRow { Result, First };
    // operatorSign: the value drawn without a box; ruleRow: the row whose
    // non-empty cells the result rule spans.
    AddSubColumnContainer(std::string operatorSign, RuleRow ruleRow);

    CellSet Cells() override;
    void DrawFigure(Group2D& task) override;

private:
    std::string theOperatorSign;
    RuleRow theRuleRow;
};
