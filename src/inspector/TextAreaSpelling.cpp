#include "inspector/TextAreaSpelling.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <optional>
#include <utility>

#include "inspector/SpellChecker.h"
#include "inspector/SpellHighlighter.h"
#include "inspector/SpellingWords.h"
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
    connect(area_, &QPlainTextEdit::cursorPositionChanged, this, &TextAreaSpelling::CursorMoved);
}

bool TextAreaSpelling::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the area and its viewport alone; the area takes the keys,
    // the input method and the focus.
    if (watched == area_) {
        switch (event->type()) {
        case QEvent::KeyPress: KeyComes(*static_cast<const QKeyEvent*>(event)); break;
        case QEvent::InputMethod: InputComes(*static_cast<const QInputMethodEvent*>(event)); break;
        case QEvent::FocusOut: highlighter_->LetGo(); break;
        default: break;
        }
    }
    if (event->type() != QEvent::ContextMenu || (watched != area_ && watched != area_->viewport()))
        return QObject::eventFilter(watched, event);
    // The word asked about is no longer being typed.
    highlighter_->LetGo();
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

namespace {

bool MayBelongToWord(const QString& text)
{
    // A key that brings no text (a move, Shift alone) types no character of
    // a word. A Backspace brings a character of its own ('\b'), which
    // belongs to no word.
    if (text.isEmpty()) return false;
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.begin(), characters.end(),
                       [](uint character) { return SpellingWords::MayBelongToWord(character); });
}

}  // namespace

void TextAreaSpelling::KeyComes(const QKeyEvent& key) const
{
    // Only what the user types into the area holds a word.
    if (!area_->hasFocus() || area_->isReadOnly()) return;
    const QTextCursor cursor = area_->textCursor();
    // A key of a command types no word.
    const bool command = key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!command && MayBelongToWord(key.text())) {
        // Typing takes the place of the selection.
        highlighter_->KeyComes(SpellHighlighter::Key::WordCharacter, cursor.selectionStart() + int(key.text().size()),
                               key.text());
    } else if (!command && key.key() == Qt::Key_Backspace && !cursor.hasSelection()) {
        highlighter_->KeyComes(SpellHighlighter::Key::Erase, cursor.position());
    } else {
        highlighter_->KeyComes(SpellHighlighter::Key::Other, cursor.position());
    }
}

void TextAreaSpelling::InputComes(const QInputMethodEvent& input) const
{
    // As KeyComes.
    if (!area_->hasFocus() || area_->isReadOnly()) return;
    const QString& commit = input.commitString();
    // Composing alone changes no text: the word being typed stays held.
    if (commit.isEmpty() && input.replacementLength() == 0) return;
    const QTextCursor cursor = area_->textCursor();
    if (MayBelongToWord(commit)) {
        highlighter_->KeyComes(SpellHighlighter::Key::WordCharacter,
                               cursor.selectionStart() + input.replacementStart() + int(commit.size()), commit);
    } else {
        highlighter_->KeyComes(SpellHighlighter::Key::Other, cursor.position());
    }
}

void TextAreaSpelling::CursorMoved() const
{
    const std::optional<std::pair<int, int>> held = highlighter_->HeldWord();
    // With no word held there is nothing to let go of.
    if (!held) return;
    const int at = area_->textCursor().position();
    if (at < held->first || at > held->second) highlighter_->LetGo();
}

QMenu* TextAreaSpelling::MenuAt(int position) const
{
    QMenu* menu = area_->createStandardContextMenu();
    // The word asked about is not left to wait for its turn.
    highlighter_->CheckWordAt(position);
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
