#include "inspector/TextArea.h"

#include <QMimeData>

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

bool TextArea::Brings(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const
{
    return Brings(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    // Ctrl+V, Shift+Insert and the middle button paste without asking
    // canInsertFromMimeData first.
    if (Brings(source)) QPlainTextEdit::insertFromMimeData(source);
}
