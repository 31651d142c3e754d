#include "inspector/TextAreaState.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "model/InspectorRules.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"

QString TextAreaState::Typed(const QPlainTextEdit& area)
{
    // toPlainText would also make every no-break space a plain one.
    QString text = area.document()->toRawText();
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

bool TextAreaState::ShowsStoredText(const LB_WorksheetItems_Row& record, const QPlainTextEdit& area) const
{
    if (shownFor_ != &record || shownFrom_ != record.Item_1_Content) {
        shownFor_ = &record;
        shownFrom_ = record.Item_1_Content;
        // Line ends as the area shows them.
        shown_ = QString::fromStdString(InspectorRules::AsShown(M_TextProcessing::ParseTextKey(record.Item_1_Content)));
    }
    // Most keystrokes change the length: the whole text is read only when
    // it matches (the count holds the area's closing paragraph separator).
    return area.document()->characterCount() - 1 == shown_.size() && Typed(area) == shown_;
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
