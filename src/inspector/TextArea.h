#pragma once

#include <QPlainTextEdit>

class QMimeData;

// The palette's text area: a plain text area that takes a paste or a drop
// only when it brings something. Qt's own text areas read the first format
// of what is pasted without asking whether there is one, and end the
// program on a clipboard that has none, as the desktop's clipboard is once
// the program that copied has closed.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether there is something to take: a source with at least one format.
    static bool Brings(const QMimeData* source);
};
