#pragma once

class QWidget;

// The keys that close a small window of its own (the about and the update
// window): the desktop's close key, Ctrl+W here, and Escape. They close that
// window, not the worksheet behind it, whose Close command has the same key:
// the menus' keys lent to such a window leave its own keys alone.
namespace CloseKeys {

void CloseWithKeys(QWidget& window);

}  // namespace CloseKeys
