#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include "BenchFiles.h"
#include "inspector/SpellChecker.h"
#include "inspector/SpellHighlighter.h"
#include "inspector/TextAreaSpelling.h"

// The spell check of the palette's text area, with the machine's English
// dictionary (hunspell-en-us): typing into a paragraph, and pasting 1 MB as
// one paragraph and as many short ones (and 4 MB of those), and 1 MB of
// words the dictionary does not know in short paragraphs and as one, each
// beside the same without the spell check. The first argument 1 checks
// spelling, 0 does not. A brief run (tools/bench-smoke.sh) pastes a
// sixteenth of each.

namespace {

// Words of a teacher's instructions, most of them common; a few misspelled.
const char* const Vocabulary[] = {
    "the",       "the",        "the",      "and",      "and",       "a",        "of",       "to",         "to",
    "in",        "is",         "write",    "numbers",  "number",    "each",     "field",    "empty",      "fields",
    "children",  "add",        "subtract", "multiply", "divide",    "result",   "results",  "row",        "column",
    "page",      "pyramid",    "house",    "grid",     "circle",    "triangle", "chain",    "operator",   "compare",
    "larger",    "smaller",    "than",     "equal",    "first",     "second",   "third",    "last",       "name",
    "date",      "class",      "please",   "check",    "carefully", "your",     "answers",  "answer",     "with",
    "without",   "before",     "after",    "fill",     "blank",     "missing",  "sum",      "difference", "product",
    "neighbour", "neighbors",  "count",    "from",     "one",       "hundred",  "thousand", "ten",        "next",
    "then",      "when",       "you",      "are",      "done",      "colour",   "color",    "draw",       "line",
    "under",     "over",       "between",  "left",     "right",     "top",      "bottom",   "worksheet",  "exercise",
    "exercises", "teacher",    "school",   "morning",  "today",     "read",     "task",     "tasks",      "solve",
    "solution",  "solutions",  "correct",  "wrong",    "again",     "teh",      "nubmers",  "exersise",   "recieve",
    "seperate",  "definately",
};

std::mt19937& Random()
{
    static std::mt19937 random(20240611);
    return random;
}

QString Sentence(int words)
{
    QString sentence;
    for (int i = 0; i < words; ++i) {
        QString word = QString::fromLatin1(Vocabulary[Random()() % std::size(Vocabulary)]);
        if (i == 0) word[0] = word[0].toUpper();
        sentence += word;
        sentence += i + 1 < words ? QLatin1Char(' ') : QLatin1Char('.');
    }
    return sentence;
}

// About `characters` of text, in paragraphs of about `perParagraph`.
QString Text(qsizetype characters, qsizetype perParagraph)
{
    QString text;
    QString paragraph;
    while (text.size() + paragraph.size() < characters) {
        paragraph += Sentence(8 + int(Random()() % 10));
        if (paragraph.size() >= perParagraph) {
            text += paragraph + QLatin1Char('\n');
            paragraph.clear();
        } else {
            paragraph += QLatin1Char(' ');
        }
    }
    return text + paragraph;
}

// A paragraph of n words.
QString Paragraph(int words)
{
    QString paragraph;
    while (words > 0) {
        const int sentence = std::min(words, 8 + int(Random()() % 10));
        paragraph += Sentence(sentence) + QLatin1Char(' ');
        words -= sentence;
    }
    return paragraph.trimmed();
}

// Enchant reads the machine's dictionaries, but no user's word list.
class EmptyEnchantFolder {
public:
    EmptyEnchantFolder() { qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(folder_.path())); }

private:
    QTemporaryDir folder_;
};

std::shared_ptr<SpellChecker> English()
{
    static EmptyEnchantFolder folder;
    return std::make_shared<SpellChecker>(QStringList{QStringLiteral("en_US")});
}

// The text area as the palette has it, shown.
struct Area {
    explicit Area(bool spelling)
    {
        area.resize(320, 148);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (spelling) {
            auto checker = English();
            dictionary = checker->HasDictionary();
            this->spelling = new TextAreaSpelling(&area, std::move(checker));
        }
        area.show();
        QApplication::processEvents();
    }

    bool Pending() const { return spelling && spelling->Highlighter()->Pending(); }

    QPlainTextEdit area;
    TextAreaSpelling* spelling = nullptr;
    bool dictionary = true;
};

void Press(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// One key at a time in the middle of a 300-word paragraph, each shown: a
// misspelled word typed and taken back, then a known one.
void BM_TypeIntoParagraph(benchmark::State& state)
{
    Area area(state.range(0) != 0);
    if (!area.dictionary) {
        state.SkipWithError("no en_US dictionary: install hunspell-en-us");
        return;
    }
    area.area.setPlainText(Paragraph(300));
    QTextCursor cursor = area.area.textCursor();
    cursor.setPosition(area.area.toPlainText().indexOf(QLatin1Char(' '), area.area.toPlainText().size() / 2));
    area.area.setTextCursor(cursor);
    QApplication::processEvents();
    const QString script = QStringLiteral(" teh\b\b\b\b the\b\b\b\b");
    qsizetype at = 0;
    for (auto _ : state) {
        const QChar key = script[at];
        at = (at + 1) % script.size();
        if (key == QLatin1Char('\b')) Press(&area.area, Qt::Key_Backspace, QString());
        else Press(&area.area, key == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A + (key.unicode() - 'a'), key);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TypeIntoParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A paste into the empty area, checked and shown: the time of the paste
// itself, the longest later turn of the event loop (a step of the check),
// the longest the event loop was held (either), and the whole until every
// word is checked and drawn.
void Paste(benchmark::State& state, const QString& text)
{
    double longest = 0;
    double paste = 0;
    double step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto area = std::make_unique<Area>(state.range(0) != 0);
        if (!area->dictionary) {
            state.SkipWithError("no en_US dictionary: install hunspell-en-us");
            return;
        }
        QApplication::clipboard()->setText(text);
        state.ResumeTiming();

        QElapsedTimer held;
        held.start();
        area->area.paste();
        paste = std::max(paste, held.nsecsElapsed() / 1e6);
        longest = std::max(longest, held.nsecsElapsed() / 1e6);
        do {
            held.start();
            QApplication::processEvents();
            step = std::max(step, held.nsecsElapsed() / 1e6);
        } while (area->Pending());
        longest = std::max(longest, step);
        area->area.viewport()->repaint();

        state.PauseTiming();
        area.reset();
        state.ResumeTiming();
    }
    state.counters["paste_ms"] = paste;
    state.counters["longest_step_ms"] = step;
    state.counters["longest_hold_ms"] = longest;
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_PasteOneParagraph(benchmark::State& state)
{
    static const QString text = Text(BriefOr(1 << 16, 1 << 20), 1 << 21);
    Paste(state, text);
}
BENCHMARK(BM_PasteOneParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The second argument: megabytes.
void BM_PasteShortParagraphs(benchmark::State& state)
{
    Paste(state, Text(state.range(1) << BriefOr(16, 20), 60));
}
BENCHMARK(BM_PasteShortParagraphs)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond);

// About 1 MB of words the check has never seen, none of them in the
// dictionary, each costing the dictionary's whole search; in paragraphs of
// about 8 words, or as one.
QString UnknownWords(bool paragraphs)
{
    QString words;
    std::uniform_int_distribution<int> letter('a', 'z');
    while (words.size() < BriefOr(1 << 16, 1 << 20)) {
        for (int i = 0; i < 7; ++i) words += QChar(letter(Random()));
        words += paragraphs && words.size() % 61 < 8 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return words;
}

// The worst for the check.
void BM_PasteUnknownWords(benchmark::State& state)
{
    static const QString text = UnknownWords(true);
    Paste(state, text);
}
BENCHMARK(BM_PasteUnknownWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same as one paragraph, which Qt lays out again whenever its marks
// change.
void BM_PasteUnknownWordsOneParagraph(benchmark::State& state)
{
    static const QString text = UnknownWords(false);
    Paste(state, text);
}
BENCHMARK(BM_PasteUnknownWordsOneParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Widgets need a Qt application around the run.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
