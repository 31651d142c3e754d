#pragma once

#include <QPlainTextEdit>

class QMimeData;

// The palette's text area: a plain text area that takes a paste or a drop
// only when it brings something, and stays quick with long paragraphs
// (LongParagraphs). Qt's own text areas read the first format of what is
// pasted without asking whether there is one, and end the program on a
// clipboard that has none, as the desktop's clipboard is once the program
// that copied has closed. It shows a text in pieces, breaks its lines
// anywhere while a piece holds a long run without a chance to break, and
// keeps the layout of the paragraph with the cursor between paints.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    // Shows a text as setPlainText does, long paragraphs in pieces.
    void ShowText(const QString& text);
    // Scrolls to where the vertical scroll bar's value was read. That value
    // counts the lines of the blocks above, as far as they were laid out:
    // the blocks above the line it names are laid out first.
    void ScrollTo(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether there is something to take: a source with at least one format.
    static bool Brings(const QMimeData* source);
    // Keeps, for every block the change touched, whether it holds a long
    // run, and the wrapping that the blocks ask for.
    void Changed(int position, int removed, int added);
    // The layout of the block with the cursor keeps its shaped text; the
    // block that had the cursor lets it go.
    void KeepLayout();

    // Where the block that keeps its layout starts.
    int keptAt_ = 0;
};
