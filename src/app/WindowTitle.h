#pragma once

#include <QString>

// A document window's title holds the place of its modified mark, which the
// toolkit shows ("*" after the title, or the platform's own sign) while the
// document has unsaved changes.
namespace WindowTitle {

// The window title for a document's title: the mark's place at its end; a
// "[*]" in the document's title stays text.
QString WithModifiedMark(const QString& title);
// The document's title back from such a window title.
QString WithoutModifiedMark(const QString& windowTitle);

}  // namespace WindowTitle
