// Laid-out pages of every item kind compared with dumps kept beside the
// tests (tests/data/scenes), so that any change that moves a drawn
// coordinate, a text or a colour is seen.
//
// Each exercise kind has two files: <kind>.tasks holds the tasks that a
// seeded fill gives (checked by the Filling tests), <kind>.txt the scene of
// those tasks laid out in four page setups (checked by the Scenes tests,
// which read their tasks from the .tasks file, so that a changed generator
// fails its Filling test only, and a changed drawing its Scenes test only).
// The layout items have a .txt file each.
//
// After a deliberate change, write the files anew and review the diff, all
// of them or those of one kind:
//   KALVON_UPDATE_SCENES=1 ./build/tests/core_tests --gtest_filter='*SceneDumps*'
//   KALVON_UPDATE_SCENES=1 ./build/tests/core_tests --gtest_filter='*SceneDumps*/neighbours'

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "LayoutSheet.h"
#include "kinds/GenerateTasks.h"
#include "kinds/InspectorSettingsForKind.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "model/InspectorSettingsClass.h"
#include "model/KindKeys.h"
#include "platform/Random.h"
#include "platform/SceneWriter.h"
#include "support/GlobalRandomScope.h"

namespace {

namespace fs = std::filesystem;

// More decimals than the other scene tests show, so that a shift of a
// coordinate smaller than what the eye sees is caught as well.
constexpr int Decimals = 4;

// Any non-empty value other than "0" switches to writing. For example, "1" or "yes" writes the
// files, while an unset, empty or "0" value compares.
bool Updating()
{
    const char* value = std::getenv("KALVON_UPDATE_SCENES");
    return value && *value && std::string_view(value) != "0";
}

fs::path ScenesFolder()
{
    // Scene files live under the folder named by KALVON_TEST_DATA, both when they are written and
    // when they are read.
    return fs::path(KALVON_TEST_DATA) / "scenes";
}

// "Written additions (N)" becomes "written_additions_n".
std::string FileStem(std::string_view key)
{
    // Each run of other characters becomes one underscore, leading ones are dropped because stem
    // is still empty, and trailing ones are trimmed. A key with no letters or digits gives an
    // empty stem. The stem serves as both a file name and a gtest parameter name.
    std::string stem;
    for (const char c : key) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!stem.empty() && stem.back() != '_') stem += '_';
    }
    while (!stem.empty() && stem.back() == '_') stem.pop_back();
    return stem;
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode leaves line ends untouched, so "\r\n" in a scene file is compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    // Creating the folder first lets an update write into a scenes folder that does not exist yet.
    // trunc replaces the old dump entirely.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Compares text with the file, or writes it there when updating.
void ExpectFile(const std::string& name, const std::string& text)
{
    const fs::path path = ScenesFolder() / name;
    // When updating, the file is written and the test passes without comparing, so a run with the
    // variable set checks nothing.
    if (Updating()) {
        WriteFile(path, text);
        return;
    }
    // ASSERT leaves only this function; the calling test goes on to its end.
    ASSERT_TRUE(fs::exists(path)) << path << " is missing; write it with KALVON_UPDATE_SCENES=1";
    const std::string expected = ReadFile(path);
    if (expected == text) return;
    // Point at the first line that differs instead of printing whole pages.
    std::istringstream a(expected), b(text);
    std::string lineA, lineB;
    int line = 1;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) break;
        if (!moreA || !moreB || lineA != lineB) {
            ADD_FAILURE() << name << " differs at line " << line << "\n  expected: " << (moreA ? lineA : "(end)")
                          << "\n  actual:   " << (moreB ? lineB : "(end)");
            return;
        }
        ++line;
    }
    // Reached when every line matches yet the texts differ, as with "a\n" against "a": getline
    // reads both as the one line "a".
    ADD_FAILURE() << name << " differs";
}

// --- Page setups -------------------------------------------------------------

struct PageSetup {
    const char* name;
    bool landscape;
    const char* layoutMode;
    bool solutions;
};

// The four setups cover both orientations and both layout modes, with solutions shown in two of
// them, so each page setting appears in every dump.
const PageSetup Setups[] = {
    {"portrait normal", false, "normal", false},
    {"portrait compact, solutions", false, "compact", true},
    {"landscape normal, solutions", true, "normal", true},
    {"landscape compact", true, "compact", false},
};

void Apply(MainWindowModel& window, const PageSetup& setup)
{
    // Resetting to defaults first keeps the landscape sizes of one setup from carrying over into
    // the next, portrait one.
    window.SetDefaultPageValues();
    if (setup.landscape) {
        window.realPageWidth = 842;
        window.realPageHeight = 595;
        window.realContentWidth = 806;
        window.realContentHeight = 559;
    }
    window.LayoutMode = setup.layoutMode;
    window.ShowTaskSolution = setup.solutions;
    // Setting the solution colour here pins it in every dump, whatever the default is.
    window.SolutionTextColor = 0xCC0000;
}

// Every layer of every page, in each page setup in turn.
std::string LayOutInEverySetup(LayoutSheet& sheet)
{
    // The same sheet is laid out again after each Apply, so the pages in the dump belong to the
    // setup just applied. The "===" and "---" header lines place a reported differing line within
    // its setup and page.
    std::string dump;
    for (const auto& setup : Setups) {
        Apply(sheet.window, setup);
        sheet.layout.UpdateWorksheet();
        dump += "=== " + std::string(setup.name) + "\n";
        for (std::size_t i = 0; i < sheet.window.PagesArray.size(); ++i) {
            const Page& page = *sheet.window.PagesArray[i];
            dump += "--- page " + std::to_string(i + 1) + " from " + std::to_string(page.PageTop) + " to " +
                    std::to_string(page.PageBottom) + "\n";
            dump += "display:\n" + SceneWriter::Dump(*page.PageDisplayVectorGraphics, Decimals);
            dump += "numbering:\n" + SceneWriter::Dump(*page.ItemNumberingPaneGraphics, Decimals);
            dump += "content:\n" + SceneWriter::Dump(*page.PageContentVectorGraphics, Decimals);
        }
    }
    return dump;
}

// --- Exercise kinds ----------------------------------------------------------

std::vector<std::string_view> ExerciseKinds()
{
    std::vector<std::string_view> kinds;
    // Kinds keep the order of ItemKinds::Keys(), which fixes the order of the generated tests.
    for (const auto key : ItemKinds::Keys())
        if (ItemKinds::IsExerciseKind(key)) kinds.push_back(key);
    return kinds;
}

// A worksheet of one exercise kind with the settings of new items, one row
// for each of its variants, modes and operations (cycling together), and at
// least three rows.
void AddExerciseRows(LayoutSheet& sheet, std::string_view kind)
{
    const auto settings = ItemKinds::InspectorSettingsForKind(kind);
    ASSERT_TRUE(settings) << kind;
    const auto& types = settings->Array_Type;
    const auto& modes = settings->Array_Mode;
    const auto& operations = settings->Array_Operation;
    // For example, 2 types, 5 modes and no operations give 5 rows, with types cycling 0, 1, 0, 1,
    // 0 and Operation left as AddSettings set it.
    const std::size_t rows = std::max({types.size(), modes.size(), operations.size(), std::size_t{3}});
    ListBox& list = sheet.window.LB_WorksheetItems;
    for (std::size_t i = 0; i < rows; ++i) {
        LB_WorksheetItems_Row& row = sheet.Add(std::string(kind));
        const std::int64_t index = list.LastIndex();
        // LastIndex is the row that sheet.Add just appended, so the kind's settings go onto that
        // row before its fields are overridden.
        ASSERT_TRUE(ItemKinds::AddSettings(list, index, kind));
        if (!types.empty()) row.Type = types[i % types.size()];
        // Modes are held as strings, and std::stoll throws on one that is not a number.
        if (!modes.empty()) row.Mode = std::stoll(modes[i % modes.size()]);
        if (!operations.empty()) row.Operation = operations[i % operations.size()];
    }
}

// Line ends within a task text written as \n and \r, so that each text
// takes one line.
std::string Escape(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        // Backslashes are doubled first, so a literal backslash followed by n in a task text comes
        // back as itself and not as a line end.
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else if (c == '\r') escaped += "\\r";
        else escaped += c;
    }
    return escaped;
}

std::string Unescape(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end is kept as it is. Any other escaped character stands
        // for itself, so "\\" gives one backslash.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The eight task texts of every row, one a line.
std::string TaskLines(const ListBox& list)
{
    std::string text;
    // Rows and tasks are 1-based in the prefix; "3.2 content" is row 3, task 2. Each row writes
    // eight lines, content before visible.
    for (std::int64_t i = 0; i < list.ListCount(); ++i) {
        const RowRecordPtr row = RowRecordAt(list, i);
        for (int task = 1; task <= 4; ++task) {
            const std::string prefix = std::to_string(i + 1) + "." + std::to_string(task);
            text += prefix + " content " + Escape(row->Content(task)) + "\n";
            text += prefix + " visible " + Escape(row->ContentVisible(task)) + "\n";
        }
    }
    return text;
}

// Puts the task texts of TaskLines back into the rows.
void ReadTaskLines(const ListBox& list, const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    // Lines are read back in exactly the order TaskLines writes them, so the sheet must have the
    // same row count. The prefix is not checked, and surplus lines at the end are ignored.
    for (std::int64_t i = 0; i < list.ListCount(); ++i) {
        const RowRecordPtr row = RowRecordAt(list, i);
        for (int task = 1; task <= 4; ++task) {
            for (const bool visibility : {false, true}) {
                ASSERT_TRUE(std::getline(in, line)) << "too few task lines";
                const auto first = line.find(' ');
                // The text starts after the second space, so an empty task text, written as a line
                // ending in a space, reads back as empty.
                const auto second = line.find(' ', first + 1);
                ASSERT_NE(second, std::string::npos) << line;
                (visibility ? row->ContentVisible(task) : row->Content(task)) = Unescape(line.substr(second + 1));
            }
        }
    }
}

std::uint64_t SeedOf(std::string_view kind)
{
    // Multiplies by 31 and adds each byte, wrapping modulo 2^64, so the seed is fixed per kind
    // across runs. For example, "ab" gives 7 × 31 + 97 = 314, then 314 × 31 + 98 = 9832.
    std::uint64_t seed = 7;
    for (const char c : kind) seed = seed * 31 + static_cast<unsigned char>(c);
    return seed;
}

class SceneDumpsOfExercises : public testing::TestWithParam<std::string_view> {};

TEST_P(SceneDumpsOfExercises, Filling)
{
    const std::string_view kind = GetParam();
    LayoutSheet sheet;
    AddExerciseRows(sheet, kind);
    // The generator is installed after the rows are set up and before generation, so the tasks are
    // drawn from a generator seeded by the kind.
    GlobalRandomScope random(std::make_unique<Random>(SeedOf(kind)));
    ListBox& list = sheet.window.LB_WorksheetItems;
    for (std::int64_t i = 0; i < list.ListCount(); ++i)
        ASSERT_EQ(ItemKinds::GenerateTasks(list, i, kind), FillResult::Filled) << i;
    ExpectFile(FileStem(kind) + ".tasks", TaskLines(list));
}

TEST_P(SceneDumpsOfExercises, Scenes)
{
    const std::string_view kind = GetParam();
    LayoutSheet sheet;
    sheet.window.FontList_Generate({"Lucida Grande"});
    AddExerciseRows(sheet, kind);
    const fs::path tasks = ScenesFolder() / (FileStem(kind) + ".tasks");
    // The scene is built from the stored tasks, not from fresh ones, so the .tasks file must exist
    // even when updating.
    ASSERT_TRUE(fs::exists(tasks)) << tasks << " is missing; write it with KALVON_UPDATE_SCENES=1";
    ReadTaskLines(sheet.window.LB_WorksheetItems, ReadFile(tasks));
    ExpectFile(FileStem(kind) + ".txt", LayOutInEverySetup(sheet));
}

// Test names use the same stem as the files, so a filter ending in /neighbours picks out the kind
// whose files are neighbours.*.
INSTANTIATE_TEST_SUITE_P(EveryKind, SceneDumpsOfExercises, testing::ValuesIn(ExerciseKinds()),
                         [](const testing::TestParamInfo<std::string_view>& info) { return FileStem(info.param); });

// --- Layout items ------------------------------------------------------------

// count words of varied lengths, the same on every run.
std::string Words(int count, int start = 0)
{
    static const char* vocabulary[] = {"a",     "numbers", "row",   "together", "of",          "seven",
                                       "is",    "the",     "sum",   "written",  "exercises",   "x",
                                       "boxes", "and",     "check", "results",  "multiplying", "to"};
    // 7 and 18 share no factor, so 18 consecutive words cover the whole vocabulary before any
    // repeats. For example, Words(3) is "a the check", from indices 0, 7 and 14.
    constexpr int size = sizeof vocabulary / sizeof vocabulary[0];
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += vocabulary[(start + i * 7) % size];
    }
    return text;
}

std::string TextElement(const std::string& text)
{
    return "<text>" + text + "</text>";
}

LB_WorksheetItems_Row& AddLayoutItem(LayoutSheet& sheet, std::string_view kind, const std::string& text = "")
{
    LB_WorksheetItems_Row& row = sheet.Add(std::string(kind));
    ListBox& list = sheet.window.LB_WorksheetItems;
    ItemKinds::AddSettings(list, list.LastIndex(), kind);
    // Only Text and Group rows get content, and the text goes in unescaped, so a typed "</text>"
    // reaches the layout as written.
    if (kind == KindKeys::Text || kind == KindKeys::Group) row.Item_1_Content = TextElement(text);
    return row;
}

// A few exercise rows between the layout items show their labels and
// places; their tasks are fixed here.
void AddAdditions(LayoutSheet& sheet, int count)
{
    for (int i = 0; i < count; ++i) {
        LB_WorksheetItems_Row& row = AddLayoutItem(sheet, KindKeys::AdditionsN);
        for (int task = 1; task <= 4; ++task) {
            // a + b = c holds for every task: (i + task) + 2·task = i + 3·task. For example, i = 0
            // and task 1 give 1 + 2 = 3.
            const std::string a = std::to_string(i + task), b = std::to_string(2 * task),
                              c = std::to_string(i + 3 * task);
            row.Content(task) = "<field_n1_content>" + a +
                                "</field_n1_content><field_op1_content>+</field_op1_content>"
                                "<field_n2_content>" +
                                b +
                                "</field_n2_content><field_op2_content>=</field_op2_content>"
                                "<field_n3_content>" +
                                c + "</field_n3_content>";
            // The third number is marked not visible, so each task shows its sum with the answer
            // hidden.
            row.ContentVisible(task) =
                "<field_n1_contentvisible>True</field_n1_contentvisible><field_op1_contentvisible>True"
                "</field_op1_contentvisible><field_n2_contentvisible>True</field_n2_contentvisible>"
                "<field_op2_contentvisible>True</field_op2_contentvisible><field_n3_contentvisible>False"
                "</field_n3_contentvisible>";
        }
    }
}

void BuildTextSheet(LayoutSheet& sheet)
{
    // The sheet covers empty text, one word, short and very long runs, all three line-end forms,
    // extra blanks, a word wider than the page and a literal closing tag.
    AddLayoutItem(sheet, KindKeys::Text, "");
    AddLayoutItem(sheet, KindKeys::Text, "Hello");
    AddLayoutItem(sheet, KindKeys::Text, Words(3));
    AddLayoutItem(sheet, KindKeys::Text, Words(60, 1));
    AddLayoutItem(sheet, KindKeys::Text, Words(300, 2));
    AddLayoutItem(sheet, KindKeys::Text, "First line\nsecond line\r\nthird\rfourth\n\nafter an empty line");
    AddLayoutItem(sheet, KindKeys::Text, "  blanks   between  words and at the end  ");
    AddLayoutItem(sheet, KindKeys::Text, "short " + std::string(150, 'w') + " after a word wider than the page");
    AddLayoutItem(sheet, KindKeys::Text, "a typed </text> stays in the text");
    for (const char* alignment : {"Left", "center", "Right"}) {
        LB_WorksheetItems_Row& row = AddLayoutItem(sheet, KindKeys::Text, Words(40, 3));
        row.Alignment = alignment;
    }
    struct Style {
        std::int64_t size;
        bool bold, italic, underline;
        Color color;
        const char* font;
    };
    // The last style names a font missing from the list built by FontList_Generate, so the dump
    // shows what the layout does with it.
    const Style styles[] = {
        {9, false, false, false, 0x336699, "Lucida Grande"}, {18, true, false, false, 0x000000, "Lucida Grande"},
        {24, false, true, false, 0x000000, "Lucida Grande"}, {14, true, true, true, 0x990000, "Lucida Grande"},
        {12, false, false, false, 0x000000, "Not A Font"},
    };
    for (const auto& style : styles) {
        LB_WorksheetItems_Row& row = AddLayoutItem(sheet, KindKeys::Text, Words(30, 5));
        row.FontSize = style.size;
        row.TextBold = style.bold;
        row.TextItalic = style.italic;
        row.TextUnderline = style.underline;
        row.TextColor = style.color;
        row.Font = style.font;
    }
}

void BuildGroupSheet(LayoutSheet& sheet)
{
    // Groups are set between exercise rows, so the dump shows how the labels sit around them.
    AddAdditions(sheet, 1);
    AddLayoutItem(sheet, KindKeys::Group, "Exercises");
    AddAdditions(sheet, 2);
    AddLayoutItem(sheet, KindKeys::Group, Words(45, 4));
    AddAdditions(sheet, 1);
    LB_WorksheetItems_Row& styled = AddLayoutItem(sheet, KindKeys::Group, "Styled title");
    styled.FontSize = 20;
    styled.TextItalic = true;
    styled.TextUnderline = true;
    styled.TextColor = 0x006600;
    AddLayoutItem(sheet, KindKeys::Group, "");
    AddAdditions(sheet, 1);
}

void BuildSeparatorSheet(LayoutSheet& sheet, std::string_view kind)
{
    // Separators are placed at the very start, in a run of two and after text, and the long texts
    // push the sheet onto a second page.
    AddLayoutItem(sheet, kind);
    AddAdditions(sheet, 1);
    AddLayoutItem(sheet, kind);
    AddLayoutItem(sheet, kind);
    AddLayoutItem(sheet, KindKeys::Text, Words(20, 6));
    AddLayoutItem(sheet, kind);
    // Enough rows to run onto a second page.
    for (int i = 0; i < 4; ++i) {
        AddLayoutItem(sheet, KindKeys::Text, Words(250, i));
        AddLayoutItem(sheet, kind);
    }
}

void BuildPageBreakSheet(LayoutSheet& sheet)
{
    // Breaks are placed first, in a run of two and last, the edge cases for starting pages.
    AddLayoutItem(sheet, KindKeys::PageBreak);
    AddAdditions(sheet, 2);
    AddLayoutItem(sheet, KindKeys::PageBreak);
    AddLayoutItem(sheet, KindKeys::PageBreak);
    AddLayoutItem(sheet, KindKeys::Text, Words(25, 7));
    AddLayoutItem(sheet, KindKeys::Group, "After the breaks");
    AddAdditions(sheet, 1);
    AddLayoutItem(sheet, KindKeys::PageBreak);
}

struct LayoutItemCase {
    const char* name;
    void (*build)(LayoutSheet&);
};

// Each case name is the file stem and the gtest name, so it has to stay letters, digits and
// underscores.
const LayoutItemCase LayoutItemCases[] = {
    {"text", BuildTextSheet},
    {"group", BuildGroupSheet},
    {"horizontal_line", [](LayoutSheet& sheet) { BuildSeparatorSheet(sheet, KindKeys::HorizontalLine); }},
    {"empty_row", [](LayoutSheet& sheet) { BuildSeparatorSheet(sheet, KindKeys::EmptyRow); }},
    {"page_break", BuildPageBreakSheet},
};

class SceneDumpsOfLayoutItems : public testing::TestWithParam<LayoutItemCase> {};

TEST_P(SceneDumpsOfLayoutItems, Scenes)
{
    LayoutSheet sheet;
    sheet.window.FontList_Generate({"Lucida Grande"});
    GetParam().build(sheet);
    // Each layout-item case compares with <name>.txt in the scenes folder, built from the same
    // four setups as the exercise scenes.
    ExpectFile(std::string(GetParam().name) + ".txt", LayOutInEverySetup(sheet));
}

INSTANTIATE_TEST_SUITE_P(EveryItem, SceneDumpsOfLayoutItems, testing::ValuesIn(LayoutItemCases),
                         [](const testing::TestParamInfo<LayoutItemCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
