#include "exercises/column/ColumnDraws.h"

#include <algorithm>
#include <array>
#include <optional>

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

// A cell's tags, content and visibility, and the key its content is read
// back by ("field_n1_e_content").
struct CellKey {
    TaskText::Tags contentTags;
    TaskText::Tags visibilityTags;
    std::string content;
};

// The keys of every row name (the result row last) and column, made once.
using KeyTable = std::array<std::array<CellKey, Columns>, 4>;

std::array<CellKey, Columns> MakeRow(int name)
{
    auto cell = [name](std::size_t c) {
        // "n1_e", "n_result_ht"
        const std::string field = std::string(RowName(name, 3)) + "_" + std::string(ColumnNames[c]);
        return CellKey{{TaskText::Part::Content, field}, {TaskText::Part::Visibility, field},
                       "field_" + field + "_content"};
    };
    return {cell(0), cell(1), cell(2), cell(3), cell(4), cell(5)};
}

const KeyTable Keys = {MakeRow(0), MakeRow(1), MakeRow(2), MakeRow(3)};

const CellKey& Key(int row, int column, int count)
{
    // The result row is named after the number rows.
    const int name = row == count ? 3 : row;
    return Keys[static_cast<std::size_t>(name)][static_cast<std::size_t>(column)];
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

Task DrawTrial(TaskClass& generator, int count, DigitBounds bounds)
{
    Random& random = Globals::TheRandom();
    std::array<std::int64_t, 3> top = {0, 0, 0};
    const Size size = SizeFor(generator.MaxNumber);
    generator.MinNumber = size.minNumber;
    for (int number = 0; number < count; ++number)
        top[static_cast<std::size_t>(number)] =
            size.lowestTop == size.highestTop ? size.lowestTop : random.InRange(size.lowestTop, size.highestTop);

    std::array<std::array<std::int64_t, Places>, 3> digits{};
    Task task;
    for (int number = 0; number < count; ++number) {
        std::int64_t value = 0;
        std::int64_t place = 1;
        for (int position = 0; position < Places; ++position, place *= 10) {
            if (position > top[static_cast<std::size_t>(number)]) continue;
            const Bounds b = bounds(number, digits[0][static_cast<std::size_t>(position)],
                                    digits[1][static_cast<std::size_t>(position)], generator.RemoveZero);
            // Crossed bounds leave no digit to draw: 0 keeps the number shorter.
            const std::int64_t digit = b.low <= b.high ? random.InRange(b.low, b.high) : 0;
            digits[static_cast<std::size_t>(number)][static_cast<std::size_t>(position)] = digit;
            value += digit * place;
        }
        task.numbers.push_back(value);
    }
    return task;
}

bool Accept(const TaskClass& generator, Operation operation, Task& task)
{
    const auto& n = task.numbers;
    if (operation == Operation::Addition) {
        task.result = 0;
        for (std::int64_t number : n) task.result += number;
        if (task.result > generator.MaxNumber) return false;
    } else {
        task.result = n[0];
        for (std::size_t i = 1; i < n.size(); ++i) task.result -= n[i];
        const std::int64_t minimumDifference = generator.Mode == 1 ? generator.MinNumber : 0;
        if (task.result <= minimumDifference) return false;
    }
    return std::all_of(n.begin(), n.end(), [&](std::int64_t number) { return number >= generator.MinNumber; });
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
        Task task = DrawTrial(generator, count, bounds);
        if (Accept(generator, operation, task)) return task;
        return std::nullopt;
    });
}

std::size_t DigitCount(std::int64_t value)
{
    return Text::FromInt(value).size();
}

std::string ContentText(const Task& task, Operation operation, std::string_view separator)
{
    const int count = static_cast<int>(task.numbers.size());
    const std::string_view sign = operation == Operation::Addition ? Plus : Minus;
    const std::size_t signColumn = DigitCount(operation == Operation::Addition ? task.result : task.numbers[0]);

    std::string text;
    // Room for the longest element, that of a result cell.
    text.reserve(static_cast<std::size_t>(count + 1) * Columns * (64 + separator.size()));
    for (int row = 0; row <= count; ++row) {
        const std::string digits = Text::FromInt(row == count ? task.result : task.numbers[static_cast<std::size_t>(row)]);
        for (int column = 0; column < Columns; ++column) {
            const auto index = static_cast<std::size_t>(column);
            std::string_view cell;
            if (index < digits.size())
                cell = std::string_view(digits).substr(digits.size() - 1 - index, 1);
            else if (index == signColumn && row > 0 && row < count)
                cell = sign;
            TaskText::Append(text, Key(row, column, count).contentTags, cell, separator);
        }
    }
    return text;
}

std::string VisibilityText(std::string_view content, int count, std::int64_t mode, Operation operation)
{
    const int rows = count + 1;
    const int resultRow = count;
    // shown[row][column]; everything starts hidden.
    std::array<std::array<bool, Columns>, 4> shown{};

    if (mode == 1) {
        for (int row = 0; row < count; ++row) shown[static_cast<std::size_t>(row)].fill(true);
    } else if (mode == 2) {
        Random& random = Globals::TheRandom();
        const M_TextProcessing::ParsedKeys parsed(content, M_TextProcessing::ParsedKeys::Use::Once);
        const std::string_view sign = operation == Operation::Addition ? Plus : Minus;
        for (int column = 0; column < Columns; ++column) {
            const auto c = static_cast<std::size_t>(column);
            std::array<std::string, 4> cells;
            std::vector<int> filled;
            for (int row = 0; row < count; ++row) {
                cells[static_cast<std::size_t>(row)] = parsed.Value(Key(row, column, count).content);
                if (!cells[static_cast<std::size_t>(row)].empty()) filled.push_back(row);
            }
            const bool allFilled = static_cast<int>(filled.size()) == count;
            auto show = [&](std::int64_t row, bool value) {
                if (row >= 0 && row < rows) shown[static_cast<std::size_t>(row)][c] = value;
            };

            if (column == 0) {
                bool complete = allFilled;
                // Of two numbers the ones column also needs a result digit.
                if (complete && count == 2)
                    complete = !parsed.Value(Key(resultRow, 0, count).content).empty();
                for (int row = 0; row < rows; ++row) show(row, true);
                if (complete) show(random.InRange(0, count), false);
            } else if (allFilled) {
                for (int row = 0; row < rows; ++row) show(row, true);
                show(random.InRange(0, count), false);
            } else if (filled.empty()) {
                for (int row = 0; row < rows; ++row) show(row, true);
            } else {
                // One of the filled cells or the result cell is left to fill
                // in; empty number cells stay hidden, a sign is always given.
                std::vector<int> candidates = filled;
                candidates.push_back(resultRow);
                const auto hidden = random.InRange(0, static_cast<std::int64_t>(candidates.size()) - 1);
                for (std::size_t i = 0; i < candidates.size(); ++i)
                    show(candidates[i], static_cast<std::int64_t>(i) != hidden);
                for (int row = 0; row < count; ++row)
                    if (cells[static_cast<std::size_t>(row)] == sign) show(row, true);
            }
        }
    }

    std::string text;
    text.reserve(static_cast<std::size_t>(rows) * Columns * 80);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < Columns; ++column)
            TaskText::AppendVisibility(text, Key(row, column, count).visibilityTags,
                                       shown[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    return text;
}

}  // namespace ColumnDraws
