// Filling, laying out and painting 250 items of every exercise kind, and
// laying out and painting 250 text items of 3, 60 and 300 words, with the
// desktop's own text metrics. Ends with one table of the medians.

#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "BenchApplication.h"
#include "BenchPaint.h"
#include "BenchWorksheet.h"
#include "kinds/GenerateTasks.h"
#include "kinds/InspectorSettingsForKind.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "model/Globals.h"
#include "model/InspectorSettingsClass.h"
#include "model/KindKeys.h"
#include "model/Page.h"
#include "platform/qt/InstalledFonts.h"

namespace {

constexpr int Items = 250;

// A worksheet window of the design size with the fonts of this desktop.
struct Sheet {
    MainWindowModel window;
    BenchPreview preview;
    // Declared after window and preview, so both are constructed before the layout takes them.
    WorksheetLayout layout{window, preview, ItemKinds::Rendering};

    Sheet()
    {
        // Page values and the font list are put into the model before the layout's graphics are
        // rebuilt.
        window.SetDefaultPageValues();
        window.FontList_Generate(InstalledFonts::Families());
        layout.PreviewCanvas_RebuildGraphics();
    }

    // Appends a row of `kind` and returns its index. The record is attached before AddSettings
    // runs on the same row.
    std::int64_t AddRow(std::string_view kind)
    {
        ListBox& list = window.LB_WorksheetItems;
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(kind);
        list.AddRow(record->Item);
        SetRowRecord(list, list.LastIndex(), record);
        ItemKinds::AddSettings(list, list.LastIndex(), kind);
        return list.LastIndex();
    }
};

// 250 items of one exercise kind with the settings of new items, its
// variants, modes and operations taken in turn, filled once.
std::unique_ptr<Sheet> ExerciseSheet(std::string_view kind)
{
    auto sheet = std::make_unique<Sheet>();
    // An empty array leaves that field as AddSettings set it.
    const auto settings = ItemKinds::InspectorSettingsForKind(kind);
    const auto& types = settings->Array_Type;
    const auto& modes = settings->Array_Mode;
    const auto& operations = settings->Array_Operation;
    // Reseeded for each sheet, so a sheet's tasks do not depend on which benchmarks ran before it.
    Globals::RandomNumber = std::make_unique<Random>(2024);
    ListBox& list = sheet->window.LB_WorksheetItems;
    for (int i = 0; i < Items; ++i) {
        const std::int64_t row = sheet->AddRow(kind);
        RowRecordPtr record = RowRecordAt(list, row);
        // Each array is taken modulo its own length. With 3 types and 2 modes, item 4 takes
        // types[1] and modes[0].
        const auto at = static_cast<std::size_t>(i);
        if (!types.empty()) record->Type = types[at % types.size()];
        // Modes are held as strings; std::stoll throws on one that is not a number.
        if (!modes.empty()) record->Mode = std::stoll(modes[at % modes.size()]);
        if (!operations.empty()) record->Operation = operations[at % operations.size()];
        // Filled here once, so the layout and paint benchmarks find tasks in every item.
        ItemKinds::GenerateTasks(list, row, kind);
    }
    return sheet;
}

// Words of varied lengths, a different text for every start.
std::string Words(int count, int start)
{
    static const char* vocabulary[] = {"a",     "numbers", "row",   "together", "of",          "seven",
                                       "is",    "the",     "sum",   "written",  "exercises",   "x",
                                       "boxes", "and",     "check", "results",  "multiplying", "to"};
    constexpr std::uint32_t size = sizeof vocabulary / sizeof vocabulary[0];
    // The start is scaled by a multiplier and wraps in 32 bits, so neighbouring starts give
    // unrelated word sequences.
    std::uint32_t draw = static_cast<std::uint32_t>(start) * 2654435761u + 12345u;
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        // A linear congruential step modulo 2^32. The high bits pick the word because the low bits
        // of such a step repeat with short periods.
        draw = draw * 1664525u + 1013904223u;
        text += vocabulary[(draw >> 16) % size];
    }
    return text;
}

// 250 text items; item i holds `words` words drawn from start i inside text tags. No tasks are
// generated.
std::unique_ptr<Sheet> TextSheet(int words)
{
    auto sheet = std::make_unique<Sheet>();
    ListBox& list = sheet->window.LB_WorksheetItems;
    for (int i = 0; i < Items; ++i) {
        const std::int64_t row = sheet->AddRow(KindKeys::Text);
        RowRecordPtr record = RowRecordAt(list, row);
        record->Item_1_Content = "<text>" + Words(words, i) + "</text>";
    }
    return sheet;
}

// Builds its own sheet rather than the shared one in main, so refilling never alters the sheets
// that layout and paint measure. The random source continues from where ExerciseSheet left it.
void Fill(benchmark::State& state, std::string_view kind)
{
    auto sheet = ExerciseSheet(kind);
    ListBox& list = sheet->window.LB_WorksheetItems;
    for (auto _ : state) {
        for (std::int64_t row = 0; row < list.ListCount(); ++row) ItemKinds::GenerateTasks(list, row, kind);
        benchmark::ClobberMemory();
    }
}

// The whole redraw pipeline, as every change of the worksheet runs it.
void LayOut(benchmark::State& state, const std::unique_ptr<Sheet>& sheet)
{
    // One untimed update first, so the loop times the redraws of a worksheet already laid out
    // once.
    sheet->layout.UpdateWorksheet();
    for (auto _ : state) {
        sheet->layout.UpdateWorksheet();
        benchmark::DoNotOptimize(sheet->window.PagesArray.data());
    }
    // The page count comes from the last update.
    state.counters["pages"] = static_cast<double>(sheet->window.PagesArray.size());
}

// The redraw after every text changed: nothing measured before helps.
void LayOutNewTexts(benchmark::State& state, const std::unique_ptr<Sheet>& sheet, int words)
{
    ListBox& list = sheet->window.LB_WorksheetItems;
    // Static across every call, so each iteration of every run and repetition appends a round
    // number never used before, and no earlier measurement of a text matches.
    static int round = 0;
    for (auto _ : state) {
        // The texts are rewritten outside the timing; only UpdateWorksheet is measured.
        state.PauseTiming();
        ++round;
        for (std::int64_t row = 0; row < list.ListCount(); ++row)
            RowRecordAt(list, row)->Item_1_Content = "<text>" + Words(words, static_cast<int>(row)) + " " +
                                                     std::to_string(round) + "</text>";
        state.ResumeTiming();
        sheet->layout.UpdateWorksheet();
        benchmark::DoNotOptimize(sheet->window.PagesArray.data());
    }
}

// The first page's display buffer, painted as the preview paints it.
void Paint(benchmark::State& state, const std::unique_ptr<Sheet>& sheet)
{
    // Lays out first so that PagesArray holds a page for front().
    sheet->layout.UpdateWorksheet();
    PaintPageBuffer(state, *sheet->window.PagesArray.front());
}

// --- The table -----------------------------------------------------------------

enum Column { FillColumn, LayOutColumn, PaintColumn, Columns };
// The prefixes of the registered names, in Column order; ReportRuns matches on them.
const char* const ColumnNames[Columns] = {"fill", "layout", "paint"};

struct Row {
    std::string name;
    // -1 marks a cell with no measurement, which Format prints as "-".
    double ms[Columns] = {-1, -1, -1};
};

// Console output as usual, and the median of each benchmark kept for the
// table at the end.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter(std::vector<Row> rows, OutputOptions options) : ConsoleReporter(options), rows_(std::move(rows)) {}

    // Passes every run on to the console, then keeps only the medians of repeated runs, or the run
    // itself when there is one repetition. Means, deviations and failed runs are skipped.
    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            // Names are "<column>/<row name>".
            const std::string name = run.run_name.function_name;
            // "layout/Text, 60 words" splits into the column "layout" and the row "Text, 60
            // words". A name with no slash matches no column.
            const auto slash = name.find('/');
            for (int c = 0; c < Columns; ++c)
                if (name.substr(0, slash) == ColumnNames[c])
                    for (Row& row : rows_)
                        if (row.name == name.substr(slash + 1))
                            row.ms[c] = run.GetAdjustedCPUTime() * Milliseconds(run.time_unit);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The baseline stays -1 when the additions row is missing or its layout was not reported.
        double additions = -1;
        for (const Row& row : rows_)
            if (row.name == KindKeys::AdditionsN) additions = row.ms[LayOutColumn];
        std::printf("\n250 items, medians of the CPU time in ms, %d cores\n\n", QThread::idealThreadCount());
        std::printf("| %-29s | %8s | %8s | %13s | %8s |\n", "kind", "fill", "layout", "layout / add.", "paint");
        std::printf("|%s|%s|%s|%s|%s|\n", std::string(31, '-').c_str(), std::string(10, '-').c_str(),
                    std::string(10, '-').c_str(), std::string(15, '-').c_str(), std::string(10, '-').c_str());
        for (const Row& row : rows_) {
            // Only exercise kinds are held against row additions.
            const std::string ratio = additions > 0 && row.ms[LayOutColumn] >= 0 && row.ms[FillColumn] >= 0
                                          ? Format(row.ms[LayOutColumn] / additions) + "x"
                                          : std::string("-");
            std::printf("| %-29s | %8s | %8s | %13s | %8s |\n", row.name.c_str(), Format(row.ms[FillColumn]).c_str(),
                        Format(row.ms[LayOutColumn]).c_str(), ratio.c_str(), Format(row.ms[PaintColumn]).c_str());
        }
        std::fflush(stdout);
    }

private:
    // Factor from a benchmark time unit to ms; milliseconds fall to the default 1.
    static double Milliseconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kSecond: return 1e3;
        default: return 1;
        }
    }
    static std::string Format(double ms)
    {
        if (ms < 0) return "-";
        char text[32];
        // Two decimals below 10 ms, one from there up: 3.14159 prints "3.14" and 42.37 prints
        // "42.4".
        std::snprintf(text, sizeof text, ms < 10 ? "%.2f" : "%.1f", ms);
        return text;
    }

    std::vector<Row> rows_;
};

// Whether the command line sets `flag`, which then wins over the defaults of
// the table's benchmarks (as a brief run with --benchmark_min_time wants).
bool Given(int argc, char** argv, std::string_view flag)
{
    // Matches by prefix, so "--benchmark_min_time=0.01" counts. It must run before
    // benchmark::Initialize, which removes the flags it recognises from argv.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with(flag)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Created first; the sheets and the installed fonts need it.
    BenchApplication application(argv[0]);

    const bool minTimeGiven = Given(argc, argv, "--benchmark_min_time");
    const bool repetitionsGiven = Given(argc, argv, "--benchmark_repetitions");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::vector<Row> rows;
    // The sheets live as long as the run; each is built on first use.
    static std::map<std::string, std::unique_ptr<Sheet>> sheets;
    const auto sheetFor = [](const std::string& name, auto build) -> const std::unique_ptr<Sheet>& {
        auto& sheet = sheets[name];
        if (!sheet) sheet = build();
        return sheet;
    };
    // Every benchmark reports in ms, and only aggregates are reported when it repeats. The
    // defaults of 0.1 s and 5 repetitions apply only when the command line gives none.
    const auto configure = [=](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
        if (!minTimeGiven) b->MinTime(0.1);
        if (!repetitionsGiven) b->Repetitions(5);
    };

    // Only exercise kinds get fill, layout and paint, one table row each, in the order of Keys().
    for (const auto key : ItemKinds::Keys()) {
        if (!ItemKinds::IsExerciseKind(key)) continue;
        const std::string name(key);
        rows.push_back({name});
        configure(benchmark::RegisterBenchmark(("fill/" + name).c_str(),
                                               [key](benchmark::State& state) { Fill(state, key); }));
        // Copied into both lambdas below; the first one to run builds the sheet under `name`.
        const auto build = [key] { return ExerciseSheet(key); };
        configure(benchmark::RegisterBenchmark(("layout/" + name).c_str(),
                                               [=](benchmark::State& state) { LayOut(state, sheetFor(name, build)); }));
        configure(benchmark::RegisterBenchmark(("paint/" + name).c_str(),
                                               [=](benchmark::State& state) { Paint(state, sheetFor(name, build)); }));
    }
    for (const int words : {3, 60, 300}) {
        const std::string name = "Text, " + std::to_string(words) + " words";
        rows.push_back({name});
        const auto build = [words] { return TextSheet(words); };
        configure(benchmark::RegisterBenchmark(("layout/" + name).c_str(),
                                               [=](benchmark::State& state) { LayOut(state, sheetFor(name, build)); }));
        configure(benchmark::RegisterBenchmark(("paint/" + name).c_str(),
                                               [=](benchmark::State& state) { Paint(state, sheetFor(name, build)); }));
        // A separate map key, so these texts, rewritten on every iteration, never reach the sheet
        // that layout and paint of the same word count use.
        const std::string changed = name + ", all new";
        rows.push_back({changed});
        configure(benchmark::RegisterBenchmark(("layout/" + changed).c_str(), [=](benchmark::State& state) {
            LayOutNewTexts(state, sheetFor(changed, build), words);
        }));
    }

    // Colours only when stdout is a terminal.
    TableReporter reporter(rows, isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                        : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Emptied here, so every sheet is destroyed before `application`; the static map would
    // otherwise outlive it.
    sheets.clear();
    return 0;
}
