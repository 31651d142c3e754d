// Long texts as a user meets them, with the desktop's own text metrics and
// the machine's English dictionary (hunspell-en-us) for the palette's spell
// check:
//  - the palette shows a text of 16 MB: one word, or one paragraph of words;
//  - a key typed into a paragraph of 2 MB of words is answered (the key, the
//    check of the word and the paint), and into one grown to 1 MB by pastes
//    of 8,000 characters;
//  - a document of six texts of 1 MB each opens and answers (the next turn
//    of the event loop runs), without and with the palette open;
//  - a document of one paragraph of 16 MB of prose (40,000 different words,
//    with commas and full stops), or of one word of 16 MB, opens and
//    answers, the same two ways;
//  - Ctrl+S of a worksheet whose text item holds such a paragraph, stored or
//    just pasted in the palette, beside bench_document's save of a plain
//    document of 16 MB (BM_SavePlain16MB);
//  - the answer after Ctrl+S refused a text pasted too long for a document.
// Each iteration is one such wait, in milliseconds; a text of 16 MB takes
// a second or more, so ask for repetitions (--benchmark_repetitions=5)
// rather than a longer time to get more than one. A brief run
// (tools/bench-smoke.sh) takes texts of a sixteenth of a megabyte or a
// quarter (all still longer than the pieces the palette shows a long
// paragraph in) and refuses one text once.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "BenchFiles.h"
#include "app/App.h"
#include "app/ListBoxView.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "document/AppFileTypes.h"
#include "document/DocumentPageCache.h"
#include "document/WorksheetDocument.h"
#include "inspector/InspectorPalette.h"
#include "inspector/InspectorWindow.h"
#include "inspector/SpellChecker.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "model/DocumentLimits.h"
#include "model/Globals.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Random.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtTextMetrics.h"

namespace {

// Words of a teacher's instructions, a few misspelled.
const char* const Vocabulary[] = {
    "the",    "and",   "write", "numbers", "into",     "each",   "field",     "of",     "a",
    "result", "row",   "page",  "first",   "children", "please", "carefully", "answer", "teh",
    "sum",    "count", "from",  "then",    "when",     "draw",   "line",      "task",   "recieve",
};

// About `bytes` of words in one paragraph.
std::string Words(std::size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::string text;
    text.reserve(bytes + 16);
    while (text.size() < bytes) {
        text += Vocabulary[random() % std::size(Vocabulary)];
        text += ' ';
    }
    return text;
}

// About `bytes` of prose in one paragraph: words of a language's many,
// 40,000 different ones drawn about as often as words come (the n-th most
// frequent one about a n-th as often as the first), some followed by a
// comma or a full stop, a capital after each stop.
std::string Prose(std::size_t bytes, unsigned seed)
{
    static const char* const Syllables[] = {"ka", "lo", "mi", "ne", "tu",  "ra",  "se",  "di", "po", "vu", "he", "ga",
                                            "ri", "zo", "be", "fa", "sch", "ter", "ung", "an", "el", "or", "is", "u"};
    constexpr std::size_t Different = 40000;
    std::vector<std::string> vocabulary;
    std::vector<double> weights;
    for (std::size_t n = 0; n < Different; ++n) {
        std::string word;
        for (std::size_t rest = n + 1; rest > 0; rest /= std::size(Syllables))
            word += Syllables[rest % std::size(Syllables)];
        vocabulary.push_back(word);
        weights.push_back(1.0 / static_cast<double>(n + 1));
    }
    std::mt19937 random(seed);
    std::discrete_distribution<std::size_t> draw(weights.begin(), weights.end());
    std::string text;
    text.reserve(bytes + 64);
    bool capital = true;
    while (text.size() < bytes) {
        std::string word = vocabulary[draw(random)];
        if (capital) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        const unsigned mark = random() % 100;
        capital = mark < 6;
        if (capital) word += '.';
        else if (mark < 14) word += ',';
        text += word;
        text += ' ';
    }
    return text;
}

// One word: a pasted number of `bytes` digits.
std::string Number(std::size_t bytes)
{
    std::string text(bytes, '0');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('0' + (i * 7 + i / 10) % 10);
    return text;
}

void Settle()
{
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

// Runs the event loop until the turns posted so far have run, as the next
// event a user gives waits for them.
void UntilAnswered()
{
    bool answered = false;
    QTimer::singleShot(0, [&] { QTimer::singleShot(0, [&] { answered = true; }); });
    while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A worksheet window with two text items, the first holding `text` (not
// laid out on the page), and the palette open on the second.
struct Worksheet {
    explicit Worksheet(const std::string& text)
    {
        Globals::RandomNumber = std::make_unique<Random>(2024);
        window = std::make_unique<MainWindow>();
        window->show();
        QCoreApplication::sendPostedEvents();
        window->InitializeDefaultPageSettings();
        const auto& keys = ItemKinds::Keys();
        const auto text_kind = std::find(keys.begin(), keys.end(), KindKeys::Text) - keys.begin();
        window->LB_AvailableItems_DoubleClick(text_kind);
        window->LB_AvailableItems_DoubleClick(text_kind);
        // The window's own redraws done: what is measured is the palette.
        while (window->ResizeSettledTimer()->isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        RowRecordAt(window->Model().LB_WorksheetItems, 0)->Item_1_Content = "<text>" + text + "</text>";
        InspectorPalette::Toggle();
        Settle();
    }
    ~Worksheet()
    {
        delete Globals::theInspectorWindow;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Select(int row) const
    {
        QItemSelectionModel* selection = window->LB_WorksheetItems()->selectionModel();
        selection->setCurrentIndex(window->LB_WorksheetItems()->model()->index(row, 1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    static QPlainTextEdit* Area() { return Globals::theInspectorWindow->TextArea_Text(); }

    std::unique_ptr<MainWindow> window;
};

bool HasEnglish(benchmark::State& state)
{
    if (SpellChecker::Shared()->HasDictionary()) return true;
    state.SkipWithError("no en_US dictionary: install hunspell-en-us");
    return false;
}

// The palette goes from a short text to one of 16 MB: shown and painted.
void BM_PaletteShowsLongText(benchmark::State& state)
{
    if (!HasEnglish(state)) return;
    const std::size_t bytes = BriefOr(std::size_t(256) << 10, std::size_t(16) << 20);
    const Worksheet sheet(state.range(0) == 0 ? Number(bytes) : Words(bytes, 7));
    for (auto _ : state) {
        state.PauseTiming();
        sheet.Select(1);
        Settle();
        state.ResumeTiming();
        sheet.Select(0);
        Worksheet::Area()->viewport()->repaint();
        UntilAnswered();
    }
    state.SetLabel(state.range(0) == 0 ? "one word" : "a paragraph of words");
}
BENCHMARK(BM_PaletteShowsLongText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A letter and then Backspace in the middle of the palette's text, each
// answered.
void KeysInTheMiddle(benchmark::State& state)
{
    QPlainTextEdit* area = Worksheet::Area();
    Globals::theInspectorWindow->activateWindow();
    area->setFocus();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(area->document()->characterCount() / 2);
    cursor.movePosition(QTextCursor::EndOfWord);
    area->setTextCursor(cursor);
    Settle();
    bool letter = true;
    for (auto _ : state) {
        const int key = letter ? Qt::Key_S : Qt::Key_Backspace;
        const QString text = letter ? QStringLiteral("s") : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(area, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(area, &release);
        area->viewport()->repaint();
        UntilAnswered();
        letter = !letter;
    }
}

// A key in the middle of a paragraph of 2 MB of words shown in the palette.
void BM_KeyInLongParagraph(benchmark::State& state)
{
    if (!HasEnglish(state)) return;
    const Worksheet sheet(Words(BriefOr(std::size_t(64) << 10, std::size_t(2) << 20), 11));
    sheet.Select(0);
    KeysInTheMiddle(state);
}
BENCHMARK(BM_KeyInLongParagraph)->Unit(benchmark::kMillisecond);

// A key in the middle of a paragraph grown to 1 MB in the palette by pastes
// of 8,000 characters each, as a text put together from copied passages.
void BM_KeyInPastedParagraph(benchmark::State& state)
{
    if (!HasEnglish(state)) return;
    const Worksheet sheet("");
    sheet.Select(0);
    QPlainTextEdit* area = Worksheet::Area();
    QClipboard* clipboard = QApplication::clipboard();
    for (unsigned paste = 0; area->document()->characterCount() < BriefOr(64 << 10, 1 << 20); ++paste) {
        std::string passage = Words(8000, 200 + paste);
        passage.resize(8000);
        clipboard->setText(QString::fromStdString(passage));
        area->moveCursor(QTextCursor::End);
        area->paste();
    }
    Settle();
    KeysInTheMiddle(state);
}
BENCHMARK(BM_KeyInPastedParagraph)->Unit(benchmark::kMillisecond);

// About `bytes` of prose in one paragraph that a document can hold in one
// item: no larger than its values may be, ending with a word.
std::string ProseForOneItem(std::size_t bytes, unsigned seed)
{
    const std::size_t tags = std::string_view("<text></text>").size();
    std::string text = Prose(std::min(bytes, DocumentLimits::MaxValueBytes - tags - 64), seed);
    while (text.size() + tags > DocumentLimits::MaxValueBytes || (!text.empty() && text.back() == ' '))
        text.resize(text.find_last_of(' ', text.size() - 2));
    return text;
}

// Text items holding `texts`, saved as a document at `file`.
bool SaveTextsDocument(const std::string& file, const std::vector<std::string>& texts)
{
    MainWindowModel model;
    model.SetDefaultPageValues();
    ListBox& list = model.LB_WorksheetItems;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto row = static_cast<std::int64_t>(i);
        list.AddRow("");
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(KindKeys::Text);
        record->Nr = row + 1;
        SetRowRecord(list, row, record);
        ItemKinds::AddSettings(list, row, KindKeys::Text);
        record->Item_1_Content = "<text>" + texts[i] + "</text>";
    }
    return WorksheetDocument().SaveAs_WorksheetToFile(model, file).ok;
}

// Opens the document at `file` in a running program, as a double-click hands
// it over, until the program answers; the second argument 1 has the palette
// open.
void OpenUntilAnswered(benchmark::State& state, const std::string& file)
{
    Globals::RandomNumber = std::make_unique<Random>(2024);
    App app;
    app.Start({});
    if (state.range(0) == 1) InspectorPalette::Toggle();
    QtTextMetrics::FontsChanged();
    Settle();
    const QString path = QString::fromStdString(file);
    for (auto _ : state) {
        app.OpenHandedOver({path});
        UntilAnswered();
        state.PauseTiming();
        if (MainWindow* opened = MainWindow::FromModel(Globals::theCurrentMainWindow)) opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Measured anew, as by a program just started: nothing kept of the
        // last opening's texts.
        QtTextMetrics::FontsChanged();
        Settle();
        state.ResumeTiming();
    }
    delete Globals::theInspectorWindow;
    state.SetLabel(state.range(0) == 1 ? "palette open" : "palette closed");
}

// A document of six text items of 1 MB of words each, opened by a running
// program as a double-click hands it over, until the program answers; the
// second argument 1 has the palette open.
void BM_OpenLongTextsDocument(benchmark::State& state)
{
    if (!HasEnglish(state)) return;
    QTemporaryDir folder;
    const std::string file = QFile::encodeName(folder.filePath(QStringLiteral("Long texts.klvn"))).toStdString();
    std::vector<std::string> texts;
    for (unsigned i = 0; i < 6; ++i)
        texts.push_back(Words(BriefOr(std::size_t(64) << 10, std::size_t(1) << 20), 100 + i));
    if (!SaveTextsDocument(file, texts)) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    OpenUntilAnswered(state, file);
}
BENCHMARK(BM_OpenLongTextsDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A document of one text item, one paragraph of 16 MB of prose; with the
// second argument 1, one word of 16 MB (a pasted number) instead.
void BM_OpenLongParagraphDocument(benchmark::State& state)
{
    if (!HasEnglish(state)) return;
    const bool word = state.range(1) == 1;
    QTemporaryDir folder;
    const std::string file = QFile::encodeName(folder.filePath(QStringLiteral("Long paragraph.klvn"))).toStdString();
    const std::size_t bytes = BriefOr(std::size_t(256) << 10, std::size_t(16) << 20);
    const std::string text = word ? Number(BriefOr(bytes, DocumentLimits::MaxValueBytes - 64))
                                  : ProseForOneItem(bytes, 17);
    if (!SaveTextsDocument(file, {text})) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    OpenUntilAnswered(state, file);
    state.SetLabel(std::string(state.range(0) == 1 ? "palette open" : "palette closed") + (word ? ", one word" : ""));
}
BENCHMARK(BM_OpenLongParagraphDocument)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// Ctrl+S of a worksheet window whose text item holds a paragraph of 16 MB
// of prose, until the program answers; the document is saved in place.
// With the argument 0 the text is stored in the item already (the save
// alone); with 1 it was just pasted over the item's text in the palette, so
// that the save stores it into the item and the page lays it out first: the
// same prose each time behind a new first word, as a text edited (its words
// measured before, the text not). bench_document's BM_SavePlain16MB saves a
// plain document of the same size.
void BM_SaveLongText(benchmark::State& state)
{
    const bool pasted = state.range(0) == 1;
    const std::string prose = ProseForOneItem(BriefOr(std::size_t(256) << 10, std::size_t(16) << 20), 19);
    QTemporaryDir folder;
    const std::string file = QFile::encodeName(folder.filePath(QStringLiteral("Long text.klvn"))).toStdString();
    if (!SaveTextsDocument(file, {pasted ? std::string("Week 3") : prose})) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    Globals::RandomNumber = std::make_unique<Random>(2024);
    App app;
    app.Start({QString::fromStdString(file)});
    Settle();
    MainWindow* window = MainWindow::FromModel(Globals::theCurrentMainWindow);
    if (!window || !window->Document().HoldsFile(file)) {
        state.SkipWithError("the document did not open");
        return;
    }
    UntilAnswered();
    if (pasted) InspectorPalette::Toggle();
    Settle();
    const QString text = QString::fromStdString(prose);
    QAction* save = MainMenuBar::Instance().Item(QStringLiteral("MenuItem_File_Save"));
    // A new text across repetitions too: one laid out before would be drawn
    // from what the page keeps.
    static int pastes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (pasted) {
            QApplication::clipboard()->setText(QStringLiteral("Paste %1 ").arg(++pastes) + text);
            Globals::theInspectorWindow->TextArea_Text()->selectAll();
            Globals::theInspectorWindow->TextArea_Text()->paste();
            Settle();
        } else {
            window->Model().ContentsChanged = true;
        }
        if (!window->isWindowModified()) state.SkipWithError("nothing to save");
        state.ResumeTiming();
        save->trigger();
        UntilAnswered();
        if (window->isWindowModified()) state.SkipWithError("the save did not complete");
    }
    delete Globals::theInspectorWindow;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.SetLabel(pasted ? "just pasted" : "stored");
    state.counters["MB"] = static_cast<double>(QFileInfo(QString::fromStdString(file)).size()) / (1 << 20);
}
BENCHMARK(BM_SaveLongText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ctrl+S of a worksheet window whose short text had 17,000,000 characters of
// words pasted at its end in the palette: the save refuses the text as too
// long for a document in a message box, closed as soon as it shows. Each
// iteration is the wait from the box's closing until the program answers.
void BM_RefuseTooLongText(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string file = QFile::encodeName(folder.filePath(QStringLiteral("Short text.klvn"))).toStdString();
    if (!SaveTextsDocument(file, {"Week 3"})) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    Globals::RandomNumber = std::make_unique<Random>(2024);
    App app;
    app.Start({QString::fromStdString(file)});
    Settle();
    MainWindow* window = MainWindow::FromModel(Globals::theCurrentMainWindow);
    if (!window) {
        state.SkipWithError("the document did not open");
        return;
    }
    UntilAnswered();
    InspectorPalette::Toggle();
    Settle();
    QPlainTextEdit* area = Globals::theInspectorWindow->TextArea_Text();
    const QString pasted = QString::fromStdString(Words(17000000, 23));
    QAction* save = MainMenuBar::Instance().Item(QStringLiteral("MenuItem_File_Save"));
    for (auto _ : state) {
        area->setPlainText(QStringLiteral("Week 3"));
        QApplication::clipboard()->setText(pasted);
        Globals::theInspectorWindow->activateWindow();
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        area->paste();
        Settle();
        if (area->document()->characterCount() < 17000000) state.SkipWithError("the paste did not land");
        // The box is closed as soon as it shows, whatever turns run first.
        std::chrono::steady_clock::time_point closed;
        bool shown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                shown = true;
                closer.stop();
                closed = std::chrono::steady_clock::now();
                box->close();
            }
        });
        closer.start(1);
        save->trigger();
        UntilAnswered();
        const auto answered = std::chrono::steady_clock::now();
        if (!shown) state.SkipWithError("no message box");
        if (!window->isWindowModified()) state.SkipWithError("the text was not kept");
        state.SetIterationTime(std::chrono::duration<double>(answered - closed).count());
    }
    delete Globals::theInspectorWindow;
    // Closed without asking: the refused text is no change to keep.
    window->Model().ContentsChanged = false;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_RefuseTooLongText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BriefOr(1, 3));

}  // namespace

// Widgets need a Qt application around the run.
int main(int argc, char** argv)
{
    DocumentPageCache::PutInPlace();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Enchant reads the machine's dictionaries, but no user's word list.
    const QTemporaryDir enchant;
    qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(enchant.path()));
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    AppFileTypes::_Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TextMetrics::SetCurrent(nullptr);
    return 0;
}
