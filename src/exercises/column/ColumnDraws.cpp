#include "exercises/column/ColumnDraws.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>

#include "exercises/GenerationFailed.h"
#include "model/Globals.h"
#include "model/ParsedKeys.h"
#include "model/TaskClass.h"
#include "model/TaskText.h"
#include "platform/Text.h"

namespace ColumnDraws {

namespace {

constexpr int Places = 5;
constexpr int Columns = 6;
constexpr std::array<std::string_view, Columns> ColumnNames = {"e", "z", "h", "t", "zt", "ht"};

// Rows from the top: the numbers, then the result.
std::string_view RowName(int row, int count)
{
    static constexpr std::array<std::string_view, 3> numberRows = {"n1", "n2", "n3"};
    return row == count ? std::string_view("n_result") : numberRows[static_cast<std::size_t>(row)];
}

// The fields of a task, row by row from the top (the numbers, then the
// result), each row from the ones: cell (row, column) is field Cell(row, column).
std::size_t Cell(int row, int column)
{
    return static_cast<std::size_t>(Columns) * static_cast<std::size_t>(row) + static_cast<std::size_t>(column);
}

// The names of the fields of a task of `count` numbers: "n1_e" ... "n_result_ht".
std::vector<std::string> FieldNames(int count)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count + 1) * ColumnNames.size());
    for (int row = 0; row <= count; ++row)
        for (std::string_view column : ColumnNames)
            names.push_back(std::string(RowName(row, count)) + "_" + std::string(column));
    return names;
}

// The fields of a task of one count of numbers, made once: the keys their
// content is read back by ("field_n1_e_content") and their elements.
struct Layout {
    std::vector<std::string> contentKeys;
    TaskText::Fields content;
    TaskText::Fields contentLines;  // each element followed by a line ending
    TaskText::Fields visibility;
};

Layout MakeLayout(int count)
{
    const std::vector<std::string> names = FieldNames(count);
    std::vector<std::string> contentKeys;
    contentKeys.reserve(names.size());
    for (const std::string& name : names) contentKeys.push_back(TaskText::Key(TaskText::Part::Content, name));
    return {std::move(contentKeys), TaskText::Fields(TaskText::Part::Content, names),
            TaskText::Fields(TaskText::Part::Content, names, LineEnding),
            TaskText::Fields(TaskText::Part::Visibility, names)};
}

// Tasks of one to three numbers.
const Layout& LayoutOf(int count)
{
    static const std::array<Layout, 3> layouts = {MakeLayout(1), MakeLayout(2), MakeLayout(3)};
    return layouts[static_cast<std::size_t>(count - 1)];
}

// The largest numbers the kind offers are 99, 999, 9999 and 99999. Another
// one, read from a document, is held to that span: below it the numbers
// would have one digit, above it the sum would leave the six columns.
constexpr std::int64_t SmallestMaxNumber = 99;
constexpr std::int64_t LargestMaxNumber = 99999;

// The size of the numbers: the smallest allowed one and the range of the
// top-digit index (0 for the ones). A largest number between the offered
// ones (500) draws the numbers of the offered one below it (99) and still
// bounds the sum, so its trials are taken at least as often as there.
struct Size {
    std::int64_t minNumber;
    std::int64_t lowestTop;
    std::int64_t highestTop;
};

Size SizeFor(std::int64_t maxNumber)
{
    if (maxNumber < 999) return {10, 1, 1};
    if (maxNumber < 9999) return {10, 1, 2};
    if (maxNumber < 99999) return {100, 2, 3};
    return {1000, 3, 4};
}

// The numbers of one trial; only the first `count` are drawn.
using Numbers = std::array<std::int64_t, 3>;

Numbers DrawTrial(TaskClass& generator, int count, DigitBounds bounds)
{
    Random& random = Globals::TheRandom();
    std::array<std::int64_t, 3> top = {0, 0, 0};
    const Size size = SizeFor(generator.MaxNumber);
    generator.MinNumber = size.minNumber;
    for (int number = 0; number < count; ++number)
        top[static_cast<std::size_t>(number)] = size.lowestTop == size.highestTop
                                                    ? size.lowestTop
                                                    : random.InRange(size.lowestTop, size.highestTop);

    std::array<std::array<std::int64_t, Places>, 3> digits{};
    Numbers numbers{};
    for (int number = 0; number < count; ++number) {
        std::int64_t value = 0;
        std::int64_t place = 1;
        for (int position = 0; position < Places; ++position, place *= 10) {
            if (position > top[static_cast<std::size_t>(number)]) continue;
            const Bounds b = bounds(number, digits[0][static_cast<std::size_t>(position)],
                                    digits[1][static_cast<std::size_t>(position)], generator.RemoveZero);
            // Crossed bounds are drawn too, so that every digit takes its draw;
            // any digit but 0 from them makes the trial fail.
            const std::int64_t digit = random.InRange(b.low, b.high);
            digits[static_cast<std::size_t>(number)][static_cast<std::size_t>(position)] = digit;
            value += digit * place;
        }
        numbers[static_cast<std::size_t>(number)] = value;
    }
    return numbers;
}

// The result of a trial that meets the operation's rules.
std::optional<std::int64_t> AcceptedResult(const TaskClass& generator, Operation operation,
                                           std::span<const std::int64_t> n)
{
    std::int64_t result = 0;
    if (operation == Operation::Addition) {
        for (std::int64_t number : n) result += number;
        if (result > generator.MaxNumber) return std::nullopt;
    } else {
        result = n[0];
        for (std::size_t i = 1; i < n.size(); ++i) result -= n[i];
        const std::int64_t minimumDifference = generator.Mode == 1 ? generator.MinNumber : 0;
        if (result <= minimumDifference) return std::nullopt;
    }
    if (!std::all_of(n.begin(), n.end(), [&](std::int64_t number) { return number >= generator.MinNumber; }))
        return std::nullopt;
    return result;
}

// The value of every cell of a task's content text.
class WrittenCells {
public:
    WrittenCells(const Task& task, Operation operation)
        : theCount(static_cast<int>(task.numbers.size())), theSign(operation == Operation::Addition ? Plus : Minus)
    {
        for (int row = 0; row <= theCount; ++row) {
            const std::int64_t value = row == theCount ? task.result : task.numbers[static_cast<std::size_t>(row)];
            std::array<char, 24>& digits = theDigits[static_cast<std::size_t>(row)];
            const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
            theLengths[static_cast<std::size_t>(row)] = static_cast<std::size_t>(written.ptr - digits.data());
        }
        // Just left of the widest number: the sum of an addition, the minuend of a subtraction.
        theSignColumn = theLengths[operation == Operation::Addition ? static_cast<std::size_t>(theCount) : 0];
    }

    // Each number in its row, the result last, the digits from the ones; the
    // sign in the rows between the first and the result.
    std::string_view Value(int row, int column) const
    {
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<std::size_t>(column);
        if (c < theLengths[r]) return {&theDigits[r][theLengths[r] - 1 - c], 1};
        if (c == theSignColumn && row > 0 && row < theCount) return theSign;
        return {};
    }

private:
    int theCount;
    std::string_view theSign;
    std::array<std::array<char, 24>, 4> theDigits{};
    std::array<std::size_t, 4> theLengths{};
    std::size_t theSignColumn = 0;
};

// Which cells a visibility text shows, by field; `valueOf(row, column)` is
// a cell's value in the content text, read in Mode 2 only.
using Shown = std::array<bool, 4 * Columns>;

template <class ValueOf>
Shown ShownCells(int count, std::int64_t mode, Operation operation, ValueOf valueOf)
{
    const int rows = count + 1;
    const int resultRow = count;
    // Everything starts hidden.
    Shown shown{};

    if (mode == 1) {
        std::fill(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(Cell(count, 0)), true);
    } else if (mode == 2) {
        Random& random = Globals::TheRandom();
        const std::string_view sign = operation == Operation::Addition ? Plus : Minus;
        for (int column = 0; column < Columns; ++column) {
            // The number rows whose cell holds a value, and those of the sign.
            std::array<int, 3> filled{};
            int filledCount = 0;
            std::array<bool, 3> isSign{};
            for (int row = 0; row < count; ++row) {
                const std::string_view cell = valueOf(row, column);
                if (!cell.empty()) filled[static_cast<std::size_t>(filledCount++)] = row;
                isSign[static_cast<std::size_t>(row)] = cell == sign;
            }
            const bool allFilled = filledCount == count;
            auto show = [&](std::int64_t row, bool value) {
                if (row >= 0 && row < rows) shown[Cell(static_cast<int>(row), column)] = value;
            };

            if (column == 0) {
                bool complete = allFilled;
                // Of two numbers the ones column also needs a result digit.
                if (complete && count == 2) complete = !valueOf(resultRow, 0).empty();
                for (int row = 0; row < rows; ++row) show(row, true);
                if (complete) show(random.InRange(0, count), false);
            } else if (allFilled) {
                for (int row = 0; row < rows; ++row) show(row, true);
                show(random.InRange(0, count), false);
            } else if (filledCount == 0) {
                for (int row = 0; row < rows; ++row) show(row, true);
            } else {
                // One of the filled cells or the result cell is left to fill
                // in; empty number cells stay hidden, a sign is always given.
                const auto hidden = random.InRange(0, filledCount);
                for (int i = 0; i < filledCount; ++i) show(filled[static_cast<std::size_t>(i)], i != hidden);
                show(resultRow, filledCount != hidden);
                for (int row = 0; row < count; ++row)
                    if (isSign[static_cast<std::size_t>(row)]) show(row, true);
            }
        }
    }
    return shown;
}

std::string WrittenVisibility(const Shown& shown, int count)
{
    return LayoutOf(count).visibility.Write(std::span(shown.data(), Cell(count + 1, 0)));
}

}  // namespace

Variant VariantOf(std::string_view type)
{
    if (Text::EqualsIgnoreCase(type, TwoNumbers)) return Variant::TwoNumbers;
    if (Text::EqualsIgnoreCase(type, TwoNumbersNoRegrouping)) return Variant::TwoNumbersNoRegrouping;
    if (Text::EqualsIgnoreCase(type, ThreeNumbers)) return Variant::ThreeNumbers;
    if (Text::EqualsIgnoreCase(type, ThreeNumbersNoRegrouping)) return Variant::ThreeNumbersNoRegrouping;
    return Variant::Unrecognised;
}

Task DrawTask(TaskClass& generator, Operation operation, int count, DigitBounds bounds)
{
    generator.MaxNumber = std::clamp(generator.MaxNumber, SmallestMaxNumber, LargestMaxNumber);
    return FirstAccepted([&]() -> std::optional<Task> {
        const Numbers numbers = DrawTrial(generator, count, bounds);
        const std::span<const std::int64_t> drawn(numbers.data(), static_cast<std::size_t>(count));
        if (const auto result = AcceptedResult(generator, operation, drawn))
            return Task{std::vector<std::int64_t>(drawn.begin(), drawn.end()), *result};
        return std::nullopt;
    });
}

std::string ContentText(const Task& task, Operation operation, std::string_view separator)
{
    const int count = static_cast<int>(task.numbers.size());
    const WrittenCells cells(task, operation);
    std::array<std::string_view, 4 * Columns> values;
    for (int row = 0; row <= count; ++row)
        for (int column = 0; column < Columns; ++column) values[Cell(row, column)] = cells.Value(row, column);
    const std::span<const std::string_view> written(values.data(), Cell(count + 1, 0));

    const Layout& layout = LayoutOf(count);
    if (separator.empty()) return layout.content.Write(written);
    if (separator == LineEnding) return layout.contentLines.Write(written);
    return TaskText::Fields(TaskText::Part::Content, FieldNames(count), separator).Write(written);
}

std::string VisibilityText(std::string_view content, int count, std::int64_t mode, Operation operation)
{
    // Only Mode 2 reads the content.
    const auto nothing = [](int, int) { return std::string_view(); };
    if (mode != 2) return WrittenVisibility(ShownCells(count, mode, operation, nothing), count);
    const M_TextProcessing::ParsedKeys parsed(content, M_TextProcessing::ParsedKeys::Use::Once);
    return WrittenVisibility(
        ShownCells(count, mode, operation,
                   [&](int row, int column) { return parsed.Value(LayoutOf(count).contentKeys[Cell(row, column)]); }),
        count);
}

std::string Tasks::Draw(TaskClass& generator, int count, DigitBounds bounds, std::string_view separator)
{
    theLastTask = DrawTask(generator, theOperation, count, bounds);
    std::string text = ContentText(theLastTask, theOperation, separator);
    theLastContent = text;
    return text;
}

std::string Tasks::Visibility(std::string_view content, int count, std::int64_t mode) const
{
    if (content != theLastContent || theLastTask.numbers.size() != static_cast<std::size_t>(count))
        return VisibilityText(content, count, mode, theOperation);
    const WrittenCells cells(theLastTask, theOperation);
    return WrittenVisibility(
        ShownCells(count, mode, theOperation, [&](int row, int column) { return cells.Value(row, column); }), count);
}

}  // namespace ColumnDraws
