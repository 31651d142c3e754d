#include "inspector/TextAreaState.h"

#include <QByteArrayView>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "inspector/LongParagraphs.h"
#include "inspector/TextArea.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"

namespace {

// The first place at or after `from` whose character is outside [first,
// first + count) when `outside`, else inside it. Looked for in blocks of a
// fixed size, which the compiler turns into vector instructions: a text of
// megabytes is read at every save.
template <char16_t First, char16_t Count, bool Outside>
qsizetype FirstFrom(const char16_t* c, qsizetype from, qsizetype size)
{
    constexpr qsizetype Block = 32;
    const auto found = [](char16_t ch) { return (static_cast<char16_t>(ch - First) >= Count) == Outside; };
    qsizetype i = from;
    for (; i + Block <= size; i += Block) {
        char16_t any = 0;
        for (qsizetype k = 0; k < Block; ++k) any |= found(c[i + k]) ? char16_t(0xFFFF) : char16_t(0);
        if (any) break;
    }
    for (; i < size; ++i)
        if (found(c[i])) return i;
    return size;
}

// The first place at or after `from` whose character may end a line: every
// line end lies outside the characters between CR and the line separator,
// where most of a text lies.
qsizetype MayEndLineFrom(const char16_t* c, qsizetype from, qsizetype size)
{
    return FirstFrom<u'\r' + 1, QChar::LineSeparator - (u'\r' + 1), true>(c, from, size);
}

qsizetype SurrogateFrom(const char16_t* c, qsizetype from, qsizetype size)
{
    return FirstFrom<0xD800, 0x800, false>(c, from, size);
}

// Whether every surrogate of text is one of a pair, so that its UTF-8 reads
// back as the same text.
bool PairsEverySurrogate(const QString& text)
{
    const auto* const c = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = SurrogateFrom(c, 0, size); i < size; i = SurrogateFrom(c, i + 2, size))
        if (!QChar::isHighSurrogate(c[i]) || i + 1 == size || !QChar::isLowSurrogate(c[i + 1])) return false;
    return true;
}

// text with every line end made one LF, a CR LF pair too.
QString LineEndsAsLf(QString text)
{
    using M_TextProcessing::IsLineEnd;
    const qsizetype size = text.size();
    // Nothing is written before the first line end: a long paragraph has none.
    const auto* const read = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = MayEndLineFrom(read, 0, size);
    while (i < size && !IsLineEnd(read[i])) i = MayEndLineFrom(read, i + 1, size);
    // Without one the text is as shown already.
    if (i == size) return text;
    auto* const c = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = i;
    while (i < size) {
        if (!IsLineEnd(c[i])) {
            c[length++] = c[i];
        } else {
            if (c[i] == u'\r' && i + 1 < size && c[i + 1] == u'\n') ++i;
            c[length++] = u'\n';
        }
        // The characters up to the next that may end a line move as one.
        const qsizetype next = MayEndLineFrom(c, ++i, size);
        // Until a CR LF, each stays in its place.
        if (length != i) std::copy(c + i, c + next, c + length);
        length += next - i;
        i = next;
    }
    text.truncate(length);
    return text;
}

// A text equal to the area's shares its characters.
void ShareWith(QString& text, const QString& area)
{
    if (text == area) text = area;
}

}  // namespace

QString TextAreaState::Typed(const QPlainTextEdit& area)
{
    // toPlainText would also make every no-break space a plain one; the
    // pieces of a long paragraph are one paragraph. The area holds its line
    // ends as paragraph and line separators.
    return LineEndsAsLf(LongParagraphs::RawText(*area.document()));
}

QString TextAreaState::FromTyped(std::string_view typed)
{
    // QString::fromUtf8 would drop a leading U+FEFF as a byte order mark.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(typed.data(), static_cast<qsizetype>(typed.size())));
}

std::string TextAreaState::TypedUtf8(const QPlainTextEdit& area)
{
    return Typed(area).toStdString();
}

void TextAreaState::PaletteActivated()
{
    active_ = true;
    keptBeforeRefresh_ = false;
}

bool TextAreaState::PaletteDeactivated()
{
    active_ = false;
    return !std::exchange(keptBeforeRefresh_, false);
}

bool TextAreaState::ResetFollowsRefresh()
{
    return std::exchange(refreshing_, false);
}

QString TextAreaState::AsShown(std::string_view stored)
{
    // The decoding of the palette's ShowText, and the line ends of
    // QTextCursor::insertText, which setPlainText runs, as Typed reads them.
    // In place, as a text may be of megabytes.
    return LineEndsAsLf(QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())));
}

TextAreaState::AreaState TextAreaState::StateOf(const TextArea& area)
{
    return {area.document(), area.Changes()};
}

const QString& TextAreaState::AreaTyped(const TextArea& area) const
{
    const AreaState now = StateOf(area);
    if (typedIn_ != now) {
        typed_ = Typed(area);
        typedUtf8Read_ = false;
        std::string().swap(typedUtf8_);
        typedIn_ = now;
    }
    return typed_;
}

const std::string& TextAreaState::AreaTypedUtf8(const TextArea& area) const
{
    const QString& typed = AreaTyped(area);
    // Read once for each text the area holds.
    if (!typedUtf8Read_) {
        typedUtf8_ = typed.toStdString();
        typedRoundTrips_ = PairsEverySurrogate(typed);
        typedUtf8Read_ = true;
    }
    return typedUtf8_;
}

bool TextAreaState::AreaHoldsKept(const TextArea& area, const std::string& kept) const
{
    const std::string& typed = AreaTypedUtf8(area);
    if (typedRoundTrips_) {
        if (typed == kept) return true;
        // Valid UTF-8 is one text's only: the kept text is another.
        if (QByteArrayView(kept.data(), static_cast<qsizetype>(kept.size())).isValidUtf8()) return false;
    }
    return AreaTyped(area) == FromTyped(kept);
}

const QString& TextAreaState::StoredAsShown(const LB_WorksheetItems_Row& record) const
{
    // What the area shows depends on the stored content alone.
    if (shownFrom_ != record.Item_1_Content) {
        shownFrom_ = record.Item_1_Content;
        shown_ = AsShown(M_TextProcessing::TextKeyIn(record.Item_1_Content));
        ShareWith(shown_, typed_);
        shownUtf8Read_ = false;
        std::string().swap(shownUtf8_);
    }
    return shown_;
}

const std::string& TextAreaState::StoredAsShownUtf8(const LB_WorksheetItems_Row& record) const
{
    const QString& shown = StoredAsShown(record);
    // As the area's text: read once for each stored text.
    if (!shownUtf8Read_) {
        shownUtf8_ = shown.toStdString();
        shownUtf8Read_ = true;
    }
    return shownUtf8_;
}

bool TextAreaState::ShowsStoredText(const LB_WorksheetItems_Row& record, const TextArea& area) const
{
    const QString& shown = StoredAsShown(record);
    // Most keystrokes change the length: the whole text is read only when
    // it matches (the count holds the area's closing paragraph separator).
    const QTextDocument& text = *area.document();
    return text.characterCount() - 1 - LongParagraphs::Continuations(text) == shown.size() && AreaTyped(area) == shown;
}

std::vector<const MainWindowModel*> TextAreaState::PendingNow(std::vector<const MainWindowModel*> pending)
{
    std::vector<const MainWindowModel*> changed;
    for (const MainWindowModel* worksheet : pendingTold_)
        if (std::find(pending.begin(), pending.end(), worksheet) == pending.end()) changed.push_back(worksheet);
    // A worksheet told already is not told again.
    for (const MainWindowModel* worksheet : pending)
        if (std::find(pendingTold_.begin(), pendingTold_.end(), worksheet) == pendingTold_.end())
            changed.push_back(worksheet);
    pendingTold_ = std::move(pending);
    return changed;
}

void TextAreaState::ForgetWorksheet(const MainWindowModel* worksheet)
{
    pendingTold_.erase(std::remove(pendingTold_.begin(), pendingTold_.end(), worksheet), pendingTold_.end());
}
