#pragma once

#include <QPlainTextEdit>

class QMimeData;

// The palette's text area: a plain text area that stays quick with long
// paragraphs (LongParagraphs). It shows a text in pieces, breaks its lines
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
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Keeps, for every block the change touched, whether it holds a long
    // run, and the wrapping that the blocks ask for.
    void Changed(int position, int removed, int added);
    // The layout of the block with the cursor keeps its shaped text; the
    // block that had the cursor lets it go.
    void KeepLayout();

    // Where the block that keeps its layout starts.
    int keptAt_ = 0;
};
