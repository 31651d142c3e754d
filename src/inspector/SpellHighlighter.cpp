#include "inspector/SpellHighlighter.h"

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTextBlockUserData>
#include <QTextDocument>
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "inspector/SpellChecker.h"
#include "inspector/SpellingWords.h"

namespace {

// Checked in pieces of about this many characters.
constexpr qsizetype PieceCharacters = 4096;
// Words between two looks at the clock.
constexpr int WordsPerLook = 8;
constexpr qint64 TurnNanoseconds = qint64(SpellHighlighter::TurnMilliseconds) * 1000000;

struct Mark {
    qsizetype start;
    qsizetype length;
    qsizetype End() const { return start + length; }
    // Whether the mark and the stretch from `from` to `to` overlap.
    bool Meets(qsizetype from, qsizetype to) const { return start < to && End() > from; }
};

// The order of marks by where they start, for searching sorted marks.
bool StartsBefore(const Mark& mark, qsizetype start)
{
    return mark.start < start;
}

}  // namespace

// Checking time: a balance that the clock spends and that each character
// checked may earn back, up to a most, and never past a limit in all.
class CheckingTime {
public:
    CheckingTime(qint64 nanoseconds, qint64 earnedPerCharacter, qint64 most,
                 qint64 limit = std::numeric_limits<qint64>::max())
        : balance_(nanoseconds), earned_(earnedPerCharacter), most_(most), limit_(limit)
    {
        clock_.start();
    }

    // After `characters` more were checked: whether time is left.
    bool Left(qsizetype characters)
    {
        const qint64 now = clock_.nsecsElapsed();
        balance_ = std::min(most_, balance_ + characters * earned_ - (now - last_));
        last_ = now;
        return balance_ > 0 && now < limit_;
    }
    qint64 Balance() const { return balance_; }
    // The time from the start to the last look (Left), not to now.
    qint64 ElapsedAtLastLook() const { return last_; }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 balance_;
    qint64 earned_;
    qint64 most_;
    qint64 limit_;
};

// What the spell check knows of one paragraph: the text it holds, the marks
// found in it and the stretch still to check.
class BlockSpelling : public QTextBlockUserData {
public:
    QString text;
    std::vector<Mark> marks;  // by position
    qsizetype waitingFrom = 0;
    qsizetype waitingTo = 0;
    int generation = 0;
    bool queued = false;
    // Marks were found since the block was last drawn.
    bool undrawn = false;
    // Ends with the data, which Qt deletes exactly when it deletes the block:
    // what is kept of the block past a turn asks it first.
    const std::shared_ptr<const bool> life = std::make_shared<const bool>(true);

    bool Waiting() const { return waitingFrom < waitingTo; }

    // Takes the paragraph's new text: the marks away from the change stay
    // (moved with the text behind it); the words the change touched wait.
    void Take(const QString& now)
    {
        if (now == text) return;
        const qsizetype oldSize = text.size();
        const qsizetype newSize = now.size();
        const qsizetype shorter = std::min(oldSize, newSize);
        qsizetype prefix = 0;
        while (prefix < shorter && text[prefix] == now[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && text[oldSize - 1 - suffix] == now[newSize - 1 - suffix]) ++suffix;
        // The changed stretch out to the white space around it.
        qsizetype from = prefix;
        while (from > 0 && !now[from - 1].isSpace()) --from;
        qsizetype to = newSize - suffix;
        while (to < newSize && !now[to].isSpace()) ++to;
        const qsizetype shift = newSize - oldSize;
        const qsizetype oldTo = to - shift;

        const auto moved = [&](qsizetype at, qsizetype inside) {
            if (at <= from) return at;
            return at >= oldTo ? at + shift : inside;
        };
        if (Waiting()) {
            from = std::min(from, moved(waitingFrom, from));
            to = std::max(to, moved(waitingTo, to));
        }
        std::vector<Mark> kept;
        kept.reserve(marks.size());
        for (const Mark& mark : marks) {
            const Mark now{mark.start <= from ? mark.start : mark.start + shift, mark.length};
            if (mark.End() <= from) kept.push_back(mark);
            else if (mark.start >= oldTo && now.start >= to) kept.push_back(now);
        }
        marks = std::move(kept);
        waitingFrom = from;
        waitingTo = to;
        text = now;
    }
};

SpellHighlighter::SpellHighlighter(QTextDocument* document, std::shared_ptr<SpellChecker> checker)
    : QSyntaxHighlighter(static_cast<QObject*>(nullptr)), checker_(std::move(checker))
{
    // Told of an edit before the base class, which draws the paragraph.
    connect(document, &QTextDocument::contentsChange, this, &SpellHighlighter::Edited);
    setDocument(document);
    misspelled_.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelled_.setUnderlineColor(Qt::red);
    steps_.setSingleShot(true);
    steps_.setInterval(0);
    connect(&steps_, &QTimer::timeout, this, &SpellHighlighter::Step);
    connect(checker_.get(), &SpellChecker::VerdictsChanged, this, &SpellHighlighter::VerdictsChanged);
    // At once and quietly, in place of the full pass Qt would otherwise run
    // from the event loop, which tells the area that its text changed.
    const QSignalBlocker quiet(document);
    rehighlight();
}

SpellHighlighter::~SpellHighlighter() = default;

SpellHighlighter::KeptBlock SpellHighlighter::Keep(const QTextBlock& block, BlockSpelling& spelling)
{
    return {block, &spelling, spelling.life};
}

bool SpellHighlighter::CheckInTurn(BlockSpelling& spelling)
{
    // A turn ends when the event loop runs again.
    if (!turnOpen_) {
        turnOpen_ = true;
        turnNanoseconds_ = TurnNanoseconds;
        graceNanoseconds_ = TurnNanoseconds;
        longParagraphNanoseconds_ = 0;
        QTimer::singleShot(0, this, [this] { turnOpen_ = false; });
    }
    const bool longParagraph = spelling.text.size() >= LongParagraph;
    const qint64 left = turnNanoseconds_;
    qint64 start = left;
    if (longParagraph && left < GraceNanoseconds) {
        const qint64 grace = std::min(GraceNanoseconds - std::max<qint64>(left, 0), graceNanoseconds_);
        graceNanoseconds_ -= grace;
        start = std::max<qint64>(left, 0) + grace;
    }
    if (start <= 0) return false;
    const qint64 limit = longParagraph ? LongParagraphTurnNanoseconds - longParagraphNanoseconds_
                                       : std::numeric_limits<qint64>::max();
    if (limit <= 0) return false;
    CheckingTime time(start, longParagraph ? NanosecondsPerCharacter : 0, TurnNanoseconds, limit);
    const bool done = CheckSome(spelling, time);
    if (longParagraph) longParagraphNanoseconds_ += time.ElapsedAtLastLook();
    // What a long paragraph earned went on its own words.
    turnNanoseconds_ = std::min(time.Balance(), left);
    return done;
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    if (!checker_->HasDictionary()) return;
    auto* spelling = static_cast<BlockSpelling*>(currentBlockUserData());
    if (!spelling) {
        spelling = new BlockSpelling;
        setCurrentBlockUserData(spelling);
    }
    spelling->Take(text);
    if (spelling->Waiting() && (stepsOnly_ || !CheckInTurn(*spelling)) && !spelling->queued) {
        spelling->queued = true;
        queue_.push_back(Keep(currentBlock(), *spelling));
        if (!steps_.isActive()) steps_.start();
    }
    // Words added or ignored since: their marks go.
    if (spelling->generation != checker_->Generation()) {
        std::erase_if(spelling->marks, [&](const Mark& mark) {
            return checker_->IsKnown(QStringView(spelling->text).sliced(mark.start, mark.length));
        });
        spelling->generation = checker_->Generation();
    }
    const std::optional<Stretch> held = HeldIn(currentBlock());
    for (const Mark& mark : spelling->marks) {
        if (held && mark.Meets(held->from, held->to)) continue;
        setFormat(int(mark.start), int(mark.length), misspelled_);
    }
    spelling->undrawn = false;
}

bool SpellHighlighter::CheckSome(BlockSpelling& spelling, CheckingTime& time)
{
    const QStringView text(spelling.text);
    std::vector<Mark> found;
    bool done = true;
    // Looks at the clock with the words checked up to `at`: the time since
    // the last look is charged, less what the characters since earned.
    qsizetype looked = spelling.waitingFrom;
    const auto timeLeft = [&](qsizetype at) {
        const qsizetype checked = at - looked;
        looked = at;
        return time.Left(checked);
    };
    while (spelling.Waiting()) {
        if (!timeLeft(spelling.waitingFrom)) {
            done = false;
            break;
        }
        const qsizetype from = spelling.waitingFrom;
        const qsizetype end = std::min(SpellingWords::PieceEnd(text, from, PieceCharacters), spelling.waitingTo);
        const std::vector<SpellingWords::Word> words = SpellingWords::In(text.sliced(from, end - from));
        qsizetype checkedTo = end;
        int sinceLook = 0;
        for (const SpellingWords::Word& word : words) {
            if (!checker_->IsKnown(text.sliced(from + word.start, word.length)))
                found.push_back({from + word.start, word.length});
            if (++sinceLook == WordsPerLook) {
                sinceLook = 0;
                const qsizetype after = from + word.start + word.length;
                if (!timeLeft(after)) {
                    // Goes on after this word next time.
                    checkedTo = after;
                    break;
                }
            }
        }
        spelling.waitingFrom = checkedTo;
    }
    // The words since the last look took time too.
    timeLeft(spelling.waitingFrom);
    if (!found.empty()) {
        auto at = std::lower_bound(spelling.marks.begin(), spelling.marks.end(), found.front().start, StartsBefore);
        // Words checked on the spot for their menu are marked already, among
        // the words found here.
        const auto checked = std::lower_bound(at, spelling.marks.end(), found.back().End(), StartsBefore);
        if (checked != at) {
            std::erase_if(found, [&](const Mark& mark) {
                return std::any_of(at, checked,
                                   [&](const Mark& marked) { return marked.Meets(mark.start, mark.End()); });
            });
            found.insert(found.end(), at, checked);
            std::sort(found.begin(), found.end(), [](const Mark& a, const Mark& b) { return a.start < b.start; });
            at = spelling.marks.erase(at, checked);
        }
        spelling.marks.insert(at, found.begin(), found.end());
        spelling.undrawn = true;
    }
    if (!spelling.Waiting()) spelling.waitingFrom = spelling.waitingTo = 0;
    return done && !spelling.Waiting();
}

void SpellHighlighter::Step()
{
    CheckingTime time(TurnNanoseconds, 0, TurnNanoseconds);
    while (!queue_.empty() && time.Left(0)) {
        const KeptBlock waiting = queue_.front();
        BlockSpelling* spelling = waiting.Alive();
        // A paragraph that is gone has nothing left to check.
        if (!spelling) {
            queue_.pop_front();
            continue;
        }
        if (!CheckSome(*spelling, time)) break;
        queue_.pop_front();
        spelling->queued = false;
        if (spelling->undrawn) Redraw(waiting.block);
    }
    if (!queue_.empty()) steps_.start();
}

void SpellHighlighter::VerdictsChanged()
{
    // Only the paragraphs that lose a mark are drawn again.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const auto* spelling = static_cast<const BlockSpelling*>(block.userData());
        if (!spelling) continue;
        const bool loses = std::any_of(spelling->marks.begin(), spelling->marks.end(), [&](const Mark& mark) {
            return checker_->IsKnown(QStringView(spelling->text).sliced(mark.start, mark.length));
        });
        if (loses) Redraw(block);
    }
}

void SpellHighlighter::Redraw(const QTextBlock& block)
{
    const QSignalBlocker quiet(document());
    rehighlightBlock(block);
}

void SpellHighlighter::CheckWordAt(int position)
{
    if (!checker_->HasDictionary()) return;
    const QTextBlock block = document()->findBlock(position);
    auto* spelling = static_cast<BlockSpelling*>(block.userData());
    if (!spelling || spelling->text != block.text() || !spelling->Waiting()) return;
    const qsizetype at = position - block.position();
    if (at < spelling->waitingFrom || at > spelling->waitingTo) return;
    // The words of the run without white space around the position, as the
    // steps will find them, within a piece's length of it.
    const QStringView text(spelling->text);
    qsizetype from = at;
    const qsizetype first = std::max(spelling->waitingFrom, at - PieceCharacters);
    while (from > first && !text[from - 1].isSpace()) --from;
    qsizetype to = at;
    const qsizetype last = std::min(spelling->waitingTo, at + PieceCharacters);
    while (to < last && !text[to].isSpace()) ++to;
    for (const SpellingWords::Word& found : SpellingWords::In(text.sliced(from, to - from))) {
        const Mark word{from + found.start, found.length};
        if (word.start > at) break;
        if (word.End() < at) continue;
        if (checker_->IsKnown(text.sliced(word.start, word.length))) return;
        // The steps leave it as it is when they come to it.
        const auto place = std::lower_bound(spelling->marks.begin(), spelling->marks.end(), word.start, StartsBefore);
        if (place != spelling->marks.end() && place->Meets(word.start, word.End())) return;
        if (place != spelling->marks.begin() && std::prev(place)->Meets(word.start, word.End())) return;
        spelling->marks.insert(place, word);
        Redraw(block);
        return;
    }
}

std::optional<SpellHighlighter::MarkedWord> SpellHighlighter::MarkAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const auto* spelling = static_cast<const BlockSpelling*>(block.userData());
    if (!spelling || spelling->text != block.text()) return std::nullopt;
    const qsizetype at = position - block.position();
    const std::optional<Stretch> held = HeldIn(block);
    for (const Mark& mark : spelling->marks) {
        if (mark.start > at) break;
        if (held && mark.Meets(held->from, held->to)) continue;
        if (at <= mark.End())
            return MarkedWord{block.position() + int(mark.start), int(mark.length),
                              spelling->text.sliced(mark.start, mark.length)};
    }
    return std::nullopt;
}

void SpellHighlighter::KeyComes(Key key, int at, const QString& typed)
{
    coming_ = Coming{key, at, typed};
    // A key that made no edit tells nothing of a later one.
    QTimer::singleShot(0, this, [this] { coming_.reset(); });
}

std::optional<int> SpellHighlighter::KeysEdit(const Coming& coming, int position, int removed, int added) const
{
    switch (coming.key) {
    case Key::WordCharacter: {
        // The typed characters stand in the changed stretch just before
        // where the cursor goes.
        const int from = coming.at - int(coming.typed.size());
        if (coming.typed.isEmpty() || from < position || coming.at > position + added) return std::nullopt;
        for (qsizetype i = 0; i < coming.typed.size(); ++i)
            if (document()->characterAt(from + int(i)) != coming.typed[i]) return std::nullopt;
        return coming.at;
    }
    case Key::Erase:
        // The characters just before the cursor went.
        if (added == 0 && removed > 0 && position + removed == coming.at) return position;
        return std::nullopt;
    case Key::Other: break;
    }
    return std::nullopt;
}

bool SpellHighlighter::TextUnchanged(int position, int length) const
{
    for (QTextBlock block = document()->findBlock(position); block.isValid(); block = block.next()) {
        const auto* spelling = static_cast<const BlockSpelling*>(block.userData());
        if (!spelling || spelling->text != block.text()) return false;
        if (block.position() + block.length() >= position + length) return true;
    }
    return false;
}

void SpellHighlighter::Edited(int position, int removed, int added)
{
    // Runs while the document tells of its change: nothing here may make or
    // drop a text cursor.
    // Formats changed only: the word being typed stays held.
    if (removed == added && TextUnchanged(position, added)) return;
    const std::optional<Coming> coming = std::exchange(coming_, std::nullopt);
    std::optional<int> next;
    const std::optional<int> at = coming ? KeysEdit(*coming, position, removed, added) : std::nullopt;
    // Erasing keeps a word held, but never starts to hold one.
    if (at && (coming->key == Key::WordCharacter || held_)) {
        const QTextBlock block = document()->findBlock(*at);
        if (block.isValid() && SpellingWords::EndsTypedWord(block.text(), *at - block.position())) next = *at;
    }
    // The word held before the edit, where the edit moved it.
    if (held_) {
        if (*held_ >= position + removed) *held_ += added - removed;
        else if (*held_ > position) *held_ = position;
    }
    const std::optional<Stretch> before = Held();
    held_ = next;
    if (!before) return;
    // The base class draws what the edit changed; a held word elsewhere is
    // drawn once the edit is done.
    const int blockStart = before->block.position();
    if (blockStart + before->block.length() > position && blockStart <= position + added) return;
    auto* spelling = static_cast<BlockSpelling*>(before->block.userData());
    if (!spelling || !MarksIn(*spelling, before->from, before->to)) return;
    // The text may be replaced before the event loop runs again.
    QTimer::singleShot(0, this, [this, kept = Keep(before->block, *spelling)] {
        if (kept.Alive()) Redraw(kept.block);
    });
}

std::optional<SpellHighlighter::Stretch> SpellHighlighter::Held() const
{
    if (!held_) return std::nullopt;
    const QTextBlock block = document()->findBlock(*held_);
    if (!block.isValid()) return std::nullopt;
    const qsizetype to = *held_ - block.position();
    return Stretch{block, SpellingWords::TypedWordStart(block.text(), to), to};
}

std::optional<SpellHighlighter::Stretch> SpellHighlighter::HeldIn(const QTextBlock& block) const
{
    std::optional<Stretch> held = Held();
    if (held && held->block != block) held.reset();
    return held;
}

std::optional<std::pair<int, int>> SpellHighlighter::HeldWord() const
{
    const std::optional<Stretch> held = Held();
    if (!held) return std::nullopt;
    return std::pair{held->block.position() + int(held->from), held->block.position() + int(held->to)};
}

void SpellHighlighter::LetGo()
{
    const std::optional<Stretch> held = Held();
    held_.reset();
    if (!held) return;
    const auto* spelling = static_cast<const BlockSpelling*>(held->block.userData());
    if (spelling && MarksIn(*spelling, held->from, held->to)) Redraw(held->block);
}

void SpellHighlighter::Forget()
{
    held_.reset();
    coming_.reset();
    for (const KeptBlock& waiting : queue_)
        if (BlockSpelling* spelling = waiting.Alive()) spelling->queued = false;
    queue_.clear();
    steps_.stop();
}

bool SpellHighlighter::MarksIn(const BlockSpelling& spelling, qsizetype from, qsizetype to)
{
    return std::any_of(spelling.marks.begin(), spelling.marks.end(),
                       [&](const Mark& mark) { return mark.Meets(from, to); });
}
