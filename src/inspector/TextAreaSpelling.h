#pragma once

#include <QObject>
#include <memory>

class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;
class SpellChecker;
class SpellHighlighter;

// Spell check for a text area: its unknown words are underlined as the user
// types, and the right-click menu of an underlined word starts with the
// dictionary's suggestions, "Add to Dictionary" and "Ignore", followed by the
// area's usual menu. It belongs to the area.
//
// As the desktop's spell-checked fields do, the word being typed at the
// cursor of the focused area is underlined only once it is ended: by a
// character that cannot belong to a word, by the cursor leaving it, or by
// the focus leaving the area.
class TextAreaSpelling : public QObject {
    Q_OBJECT
public:
    TextAreaSpelling(QPlainTextEdit* area, std::shared_ptr<SpellChecker> checker);

    SpellHighlighter* Highlighter() const { return highlighter_; }

    // The area's right-click menu for a document position, owned by the
    // caller; the word there is checked first if it still waits to be.
    QMenu* MenuAt(int position) const;

    // At most this many suggestions are offered.
    static constexpr int MostSuggestions = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells the highlighter what the key about to reach the area writes.
    void KeyComes(const QKeyEvent& key) const;
    void InputComes(const QInputMethodEvent& input) const;
    void CursorMoved() const;
    void Replace(int position, int length, const QString& word, const QString& replacement) const;

    QPlainTextEdit* area_;
    SpellHighlighter* highlighter_;
};
