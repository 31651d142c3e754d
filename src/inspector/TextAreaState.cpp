#include "inspector/TextAreaState.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "inspector/LongParagraphs.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"

QString TextAreaState::Typed(const QPlainTextEdit& area)
{
    // toPlainText would also make every no-break space a plain one; the
    // pieces of a long paragraph are one paragraph.
    QString text = LongParagraphs::RawText(*area.document());
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    return text;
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
    // The decoding of the palette's ShowText.
    QString shown = QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    // The paragraph ends of QTextCursor::insertText, which setPlainText
    // runs, and the line separator, which Typed reads as a line end; CR LF
    // is one. In place, as a text may be of megabytes.
    QChar* text = shown.data();
    qsizetype to = 0;
    for (qsizetype from = 0; from < shown.size(); ++from, ++to) {
        switch (text[from].unicode()) {
        case u'\r':
            if (from + 1 < shown.size() && text[from + 1] == QLatin1Char('\n')) ++from;
            [[fallthrough]];
        case u'\n':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xFDD0:  // QTextBeginningOfFrame
        case 0xFDD1:  // QTextEndOfFrame
            text[to] = QLatin1Char('\n');
            break;
        default: text[to] = text[from];
        }
    }
    shown.truncate(to);
    return shown;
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
