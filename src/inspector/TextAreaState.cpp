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

// The first place at or after `from` whose character may end a line: every
// line end lies outside the characters between CR and the line separator,
// where most of a text lies. Looked for in blocks of a fixed size, which the
// compiler turns into vector instructions: a text of megabytes is read at
// every save.
qsizetype MayEndLineFrom(const char16_t* c, qsizetype from, qsizetype size)
{
    constexpr qsizetype Block = 32;
    constexpr char16_t First = u'\r' + 1;
    constexpr char16_t Between = QChar::LineSeparator - First;
    qsizetype i = from;
    for (; i + Block <= size; i += Block) {
        char16_t found = 0;
        for (qsizetype k = 0; k < Block; ++k)
            found |= static_cast<char16_t>(c[i + k] - First) >= Between ? char16_t(0xFFFF) : char16_t(0);
        if (found) break;
    }
    for (; i < size; ++i)
        if (static_cast<char16_t>(c[i] - First) >= Between) return i;
    return size;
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
    if (!typedUtf8Read_) {
        typedUtf8_ = typed.toStdString();
        typedUtf8Read_ = true;
    }
    return typedUtf8_;
}

const QString& TextAreaState::KeptAsTyped(const std::string& kept) const
{
    if (keptFrom_ != kept) {
        keptFrom_ = kept;
        kept_ = FromTyped(kept);
        ShareWith(kept_, typed_);
    }
    return kept_;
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
