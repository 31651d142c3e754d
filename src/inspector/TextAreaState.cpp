#include "inspector/TextAreaState.h"

#include <QByteArrayView>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "inspector/LongParagraphs.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"

namespace {

// text with every line end made one LF, a CR LF pair too.
QString LineEndsAsLf(QString text)
{
    QChar* const c = text.data();
    const qsizetype size = text.size();
    qsizetype length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!M_TextProcessing::IsLineEnd(c[i].unicode())) {
            c[length++] = c[i];
            continue;
        }
        if (c[i] == QLatin1Char('\r') && i + 1 < size && c[i + 1] == QLatin1Char('\n')) ++i;
        c[length++] = QLatin1Char('\n');
    }
    text.truncate(length);
    return text;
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

const QString& TextAreaState::StoredAsShown(const LB_WorksheetItems_Row& record) const
{
    // What the area shows depends on the stored content alone.
    if (shownFrom_ != record.Item_1_Content) {
        shownFrom_ = record.Item_1_Content;
        shown_ = AsShown(M_TextProcessing::ParseTextKey(record.Item_1_Content));
    }
    return shown_;
}

bool TextAreaState::ShowsStoredText(const LB_WorksheetItems_Row& record, const QPlainTextEdit& area) const
{
    const QString& shown = StoredAsShown(record);
    // Most keystrokes change the length: the whole text is read only when
    // it matches (the count holds the area's closing paragraph separator).
    const QTextDocument& text = *area.document();
    return text.characterCount() - 1 - LongParagraphs::Continuations(text) == shown.size() && Typed(area) == shown;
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
