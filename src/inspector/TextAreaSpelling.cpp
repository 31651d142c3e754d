#include "inspector/TextAreaSpelling.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <utility>

#include "inspector/SpellChecker.h"
#include "inspector/SpellHighlighter.h"
#include "model/String_Constants.h"
#include "platform/qt/AccessKeys.h"
#include "platform/qt/Caption.h"

TextAreaSpelling::TextAreaSpelling(QPlainTextEdit* area, std::shared_ptr<SpellChecker> checker)
    : QObject(area), area_(area), highlighter_(new SpellHighlighter(area->document(), std::move(checker)))
{
    highlighter_->setParent(this);
    // A menu asked for with the mouse comes to the viewport, one asked for
    // with the keyboard to the area.
    area_->installEventFilter(this);
    area_->viewport()->installEventFilter(this);
}

bool TextAreaSpelling::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || (watched != area_ && watched != area_->viewport()))
        return QObject::eventFilter(watched, event);
    const auto* request = static_cast<QContextMenuEvent*>(event);
    const int position =
        request->reason() == QContextMenuEvent::Mouse
            ? area_->cursorForPosition(area_->viewport()->mapFrom(static_cast<QWidget*>(watched), request->pos()))
                  .position()
            : area_->textCursor().position();
    QMenu* menu = MenuAt(position);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request->globalPos());
    return true;
}

QMenu* TextAreaSpelling::MenuAt(int position) const
{
    QMenu* menu = area_->createStandardContextMenu();
    const std::optional<SpellHighlighter::MarkedWord> marked = highlighter_->MarkAt(position);
    if (!marked) return menu;
    SpellChecker& checker = highlighter_->Checker();
    QAction* usual = menu->actions().value(0);
    const SpellHighlighter::MarkedWord& word = *marked;
    // The two commands get access keys that the area's usual items leave
    // free; the suggestions, words of the text, get none.
    QStringList captions;
    for (const QAction* item : menu->actions()) captions.push_back(item->text());
    captions.push_back(Caption(String_Constants::LclString_AddToDictionary()));
    captions.push_back(Caption(String_Constants::LclString_Ignore()));
    captions = AccessKeys::Given(captions);
    for (const QString& suggestion : checker.Suggestions(word.word, MostSuggestions)) {
        auto* action = new QAction(Caption(suggestion), menu);
        connect(action, &QAction::triggered, this,
                [this, word, suggestion] { Replace(word.position, word.length, word.word, suggestion); });
        menu->insertAction(usual, action);
    }
    auto* add = new QAction(captions.at(captions.size() - 2), menu);
    connect(add, &QAction::triggered, this, [this, word] { highlighter_->Checker().AddToDictionary(word.word); });
    menu->insertAction(usual, add);
    auto* ignore = new QAction(captions.back(), menu);
    connect(ignore, &QAction::triggered, this, [this, word] { highlighter_->Checker().Ignore(word.word); });
    menu->insertAction(usual, ignore);
    menu->insertSeparator(usual);
    return menu;
}

void TextAreaSpelling::Replace(int position, int length, const QString& word, const QString& replacement) const
{
    QTextCursor cursor(area_->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    // The text may have changed while the menu was up.
    if (cursor.selectedText() != word) return;
    // One step to undo.
    cursor.beginEditBlock();
    cursor.insertText(replacement);
    cursor.endEditBlock();
}
